// The density of the screen a window is on. The functions that give it per window exist only from
// Windows 10 on, so they are looked up at run time, and older systems get the screen's density.
#pragma once

#include <windows.h>

namespace win32 {

UINT dpiOf(HWND window);
// The size of a window whose client area has this size, with or without a menu bar, at a density.
SIZE frameFor(HWND window, int clientWidth, int clientHeight, bool hasMenu, UINT dpi);

} // namespace win32
