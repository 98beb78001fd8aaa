// Fervolino as a program of the forms runtime: what start-up hands the runtime, whole at compile
// time, so that the build's own tools can read it there too.
#pragma once

#include "faces.h"
#include "forms/program.h"
#include "identity.h"
#include "main_window/form1.h"
#include "main_window/menu_commands.h"
#include "windows/form2.h"
#include "windows/form3.h"
#include "windows/names.h"

#include <array>

namespace fervolino {

namespace table_of {

// The program's windows, in the order of the window table: the main window first, then the two
// windows that it opens.
// clang-format off
inline constexpr std::array<forms::TableEntry, 3> windows = {{
    {Window::Form1, &form1::description},
    {Window::Form2, &form2::description},
    {Window::Form3, &form3::description},
}};
// clang-format on

// Each window stands at the place in the table that its name gives it.
static_assert(forms::isTable(windows));

inline constexpr auto descriptions = forms::descriptionsOf(windows);
inline constexpr auto prompts = forms::textsOf(menu_commands::prompts);

} // namespace table_of

// Its identity; its window table, indexed by Window; its start window, Form1, and the reward,
// Form2, whose opening is what the chase is for; what its boxes say; the faces that stand in for
// those that its windows name; and the font of a control that sets none, the buttons' own.
inline constexpr forms::Program program = {
        identity, table_of::descriptions, Window::Form1, Window::Form2, table_of::prompts,
        faces,    form1::buttonFont,
};

} // namespace fervolino
