// Message boxes as alert dialogs of the page; the handler that asked for one waits until it is
// dismissed.
#include "boundary.h"

#include "forms/platform.h"

namespace platform {

// A box of the page is drawn over the program's windows, which have to be told to take no input.
void takeInput(bool taken)
{
    page::takeInput(taken);
}

void messageBox(std::string_view title, std::string_view prompt)
{
    page::box(title, prompt, false);
}

void errorBox(std::string_view title, std::string_view text)
{
    page::box(title, text, true);
}

} // namespace platform
