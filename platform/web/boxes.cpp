// Message boxes as alert dialogs of the page; the handler that asked for one waits until it is
// dismissed.
#include "forms/platform.h"

#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(void, fervolino_box, (const char *title, int titleLength, const char *text,
                                  int textLength, int error), {
    await Fervolino.box(UTF8ToString(title, titleLength), UTF8ToString(text, textLength),
                        error != 0);
});
EM_JS(void, fervolino_take_input, (int taken), { Fervolino.takeInput(taken != 0); });
// clang-format on

namespace platform {

// A box of the page is drawn over the program's windows, which have to be told to take no input.
void takeInput(bool taken)
{
    fervolino_take_input(taken ? 1 : 0);
}

void messageBox(std::string_view title, std::string_view prompt)
{
    fervolino_box(title.data(), int(title.size()), prompt.data(), int(prompt.size()), 0);
}

void errorBox(std::string_view title, std::string_view text)
{
    fervolino_box(title.data(), int(title.size()), text.data(), int(text.size()), 1);
}

} // namespace platform
