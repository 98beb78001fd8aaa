// The faces that the descriptions name, or the face that stands in for them, which the exe carries.
#pragma once

#include "forms/layout.h"

#include <windows.h>

namespace win32 {

// Makes the faces that the exe carries, its resources of the type FERVOLINO_FACE, usable by this
// process alone; nothing is installed on the system.
void addCarriedFaces();

// A font as the layout gives it; the caller owns it.
HFONT createFont(const forms::PixelFont &font);

} // namespace win32
