// The program's windows, in the order of the window table: the main window first, then the two
// windows that it opens.
#include "program.h"

#include "faces.h"
#include "identity.h"
#include "main_window/form1.h"
#include "main_window/menu_commands.h"
#include "windows/form2.h"
#include "windows/form3.h"

#include <array>

namespace fervolino {

namespace {

// clang-format off
constexpr std::array<forms::TableEntry, 3> table = {{
    {Window::Form1, &form1::description},
    {Window::Form2, &form2::description},
    {Window::Form3, &form3::description},
}};
// clang-format on

// Each window stands at the place in the table that its name gives it.
static_assert(forms::isTable(table));

constexpr auto windows = forms::descriptionsOf(table);
constexpr auto prompts = forms::textsOf(menu_commands::prompts);

} // namespace

// A control that sets no font takes the buttons' own.
const forms::Program program
        = {identity, windows, Window::Form1, Window::Form2, prompts, faces, form1::buttonFont};

} // namespace fervolino

const forms::Program &forms::linkedProgram()
{
    return fervolino::program;
}
