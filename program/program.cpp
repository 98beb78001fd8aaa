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

constexpr std::array windows = {
        &form1::description,
        &form2::description,
        &form3::description,
};

// Each window sits at the place in the table that its name gives it, and every name has one.
static_assert(forms::isWindowTable(windows));

} // namespace

const forms::Program program = {identity, windows, Window::Form1, Window::Form2};

const std::span<const std::string_view> boxPrompts = menu_commands::prompts;

} // namespace fervolino
