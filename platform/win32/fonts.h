// The faces that the descriptions name, or the face that stands in for them, which the exe carries.
#pragma once

#include "forms/forms.h"

#include <windows.h>

namespace win32 {

// Makes the faces that the exe carries, its resources of the type FACE, usable by this process
// alone; nothing is installed on the system.
void addCarriedFaces();

// A font of the description at a density; the caller owns it.
HFONT createFont(const forms::Font &font, UINT dpi);

} // namespace win32
