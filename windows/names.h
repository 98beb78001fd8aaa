// The program's windows by name, in the order of its window table (program.h), which pairs each
// name with its window's description. A handler names a window by these.
#pragma once

#include "forms/description.h"

namespace forms {
enum class Window : std::size_t {
    Form1, // the main window and start-up window
    Form2, // the reward window
    Form3, // the About window
};
} // namespace forms

using forms::Window;
