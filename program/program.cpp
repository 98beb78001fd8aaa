// The program's windows, in the order of the window table: the main window first, then the two
// windows that it opens.
#include "program.h"

#include "identity.h"
#include "main_window/form1.h"
#include "main_window/menu_commands.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <array>

namespace fervolino {

namespace {

constexpr std::array<const forms::WindowDescription *, 3> windows = {
        &form1::description,
        &form2::description,
        &form3::description,
};

// Each window sits at the place in the table that its name gives it.
static_assert(windows[std::size_t(Window::Form1)] == &form1::description);
static_assert(windows[std::size_t(Window::Form2)] == &form2::description);
static_assert(windows[std::size_t(Window::Form3)] == &form3::description);
static_assert(windows.size() == std::size_t(Window::Form3) + 1);

} // namespace

const forms::Program program = {identity, windows, Window::Form1, Window::Form2};

const std::span<const std::string_view> boxPrompts = menu_commands::prompts;

} // namespace fervolino
