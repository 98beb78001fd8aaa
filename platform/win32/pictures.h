// Pictures built into the executable as RCDATA resources, named by their file names, decoded by
// the system's OLE picture loader.
#pragma once

#include <olectl.h>
#include <windows.h>

#include <string_view>

namespace win32 {

bool hasPicture(std::string_view name);
// Decodes a picture; a picture that does not decode is a run-time error. The caller releases it.
IPicture *loadPicture(std::string_view name);
// The picture's own size in pixels at the standard density.
SIZE naturalSize(IPicture *picture);
// Draws the whole picture into a rectangle, scaled to it.
void render(IPicture *picture, HDC dc, const RECT &target);

// The application icon at a size, in pixels.
HICON loadIcon(int size);

} // namespace win32
