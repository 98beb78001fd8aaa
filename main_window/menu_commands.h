// The commands of the main window's menu bar.
#pragma once

namespace menu_commands {

// Thanks the user for wasting time, then ends the program.
void ExitItem_Click();
// Tells the user what to do.
void HelpItem_Click();
// Shows the About window.
void SobreItem_Click();

} // namespace menu_commands
