// The commands of the main window's menu bar, and what their boxes say: the program's prompts.
#pragma once

#include "forms/program.h"
#include "forms/services.h"
#include "windows/names.h"

#include <array>

namespace forms {
// The program's prompts by name, in the order of their table below.
enum class Prompt : std::size_t {
    Exit,
    Help,
};
} // namespace forms

namespace menu_commands {

using forms::Prompt;

// clang-format off
inline constexpr std::array<forms::PromptEntry, 2> prompts = {{
    {Prompt::Exit, "Obrigado por perder tempo com isso."},
    {Prompt::Help, "Clique nos botões ANTA!"},
}};
// clang-format on

// Each prompt stands at the place in the table that its name gives it.
static_assert(forms::isTable(prompts));

// Thanks the user for wasting time, then ends the program.
inline void ExitItem_Click()
{
    forms::msgBox(Prompt::Exit);
    forms::end();
}

// Tells the user what to do.
inline void HelpItem_Click()
{
    forms::msgBox(Prompt::Help);
}

// Shows the About window.
inline void SobreItem_Click()
{
    forms::show(Window::Form3);
}

} // namespace menu_commands
