// The faces that the descriptions name, or the first present face that stands in for them.
#pragma once

#include "forms/forms.h"

#include <windows.h>

namespace win32 {

// A font of the description at a density; the caller owns it.
HFONT createFont(const forms::Font &font, UINT dpi);

} // namespace win32
