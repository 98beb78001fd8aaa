// The program's windows by name, in the order of its window table (program.cpp), which holds each
// by the name that its description gives it. A handler names a window by these, so it can name
// none that the table does not have.
#pragma once

#include "forms/forms.h"

namespace forms {
enum class Window : std::size_t {
    Form1, // the main window and start-up window
    Form2, // the reward window
    Form3, // the About window
};
} // namespace forms

using forms::Window;
