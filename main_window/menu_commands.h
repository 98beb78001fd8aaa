// The commands of the main window's menu bar.
#pragma once

#include <array>
#include <string_view>

namespace menu_commands {

// What their boxes say.
inline constexpr std::string_view exitPrompt = "Obrigado por perder tempo com isso.";
inline constexpr std::string_view helpPrompt = "Clique nos botões ANTA!";
inline constexpr std::array prompts = {exitPrompt, helpPrompt};

// Thanks the user for wasting time, then ends the program.
void ExitItem_Click();
// Tells the user what to do.
void HelpItem_Click();
// Shows the About window.
void SobreItem_Click();

} // namespace menu_commands
