// A live window on the web: an element of the page, which the page's script keeps by the window's
// number.
#pragma once

#include "app/forms.h"
#include "app/platform.h"

namespace platform {

class Window
{
public:
    ::Window which;
    const forms::WindowDescription &description;
};

} // namespace platform
