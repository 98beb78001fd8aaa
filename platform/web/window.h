// A live window on the web: an element of the page, which the page's script keeps by the window's
// number.
#pragma once

#include "forms/platform.h"

namespace platform {

class LiveWindow
{
public:
    forms::Window which;
    const forms::WindowDescription &description;
};

} // namespace platform
