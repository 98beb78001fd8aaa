// Message boxes as alert dialogs of the page; the handler that asked for one waits until it is
// dismissed.
#include "app/platform.h"

#include <emscripten.h>

// clang-format off
EM_ASYNC_JS(void, fervolino_box, (const char *title, int titleLength, const char *text,
                                  int textLength, int error), {
    await Fervolino.box(UTF8ToString(title, titleLength), UTF8ToString(text, textLength),
                        error != 0);
});
// clang-format on

namespace platform {

void messageBox(std::string_view title, std::string_view prompt)
{
    fervolino_box(title.data(), int(title.size()), prompt.data(), int(prompt.size()), 0);
}

void errorBox(std::string_view title, std::string_view text)
{
    fervolino_box(title.data(), int(title.size()), text.data(), int(text.size()), 1);
}

} // namespace platform
