// The commands of the main window's menu bar.
#pragma once

#include "forms/forms.h"
#include "windows/names.h"

#include <array>
#include <string_view>

namespace menu_commands {

// What their boxes say.
inline constexpr std::string_view exitPrompt = "Obrigado por perder tempo com isso.";
inline constexpr std::string_view helpPrompt = "Clique nos botões ANTA!";
inline constexpr std::array prompts = {exitPrompt, helpPrompt};

// Thanks the user for wasting time, then ends the program.
inline void ExitItem_Click()
{
    forms::msgBox(exitPrompt);
    forms::end();
}

// Tells the user what to do.
inline void HelpItem_Click()
{
    forms::msgBox(helpPrompt);
}

// Shows the About window.
inline void SobreItem_Click()
{
    forms::show(Window::Form3);
}

} // namespace menu_commands
