/*
 * Carries out the menu's commands through the forms runtime; form1.h binds them to their entries.
 */
#include "menu_commands.h"

#include "forms/forms.h"
#include "windows/names.h"

namespace menu_commands {

void ExitItem_Click()
{
    forms::msgBox(exitPrompt);
    forms::end();
}

void HelpItem_Click()
{
    forms::msgBox(helpPrompt);
}

void SobreItem_Click()
{
    forms::show(Window::Form3);
}

} // namespace menu_commands
