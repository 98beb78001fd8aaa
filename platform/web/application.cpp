// The program in a page: its files handed to the page, the events that the page delivers, and
// the end of the program.
#include "app/identity.h"
#include "app/platform.h"
#include "embedded.h"
#include "fonts.h"
#include "window.h"

#include <emscripten.h>

#include <algorithm>

#include <string>

// clang-format off
EM_JS(void, fervolino_file, (const char *name, int nameLength, const unsigned char *bytes,
                             int size), {
    Fervolino.file(UTF8ToString(name, nameLength), bytes, size);
});
EM_JS(void, fervolino_font, (const char *family, int familyLength, int weight,
                             const unsigned char *bytes, int size), {
    Fervolino.font(UTF8ToString(family, familyLength), weight, bytes, size);
});
EM_ASYNC_JS(void, fervolino_fonts_loaded, (), { await Fervolino.fontsLoaded(); });
EM_JS(void, fervolino_ended, (int status), { Fervolino.ended(status); });
// Waits for ever: what called it never goes on, and nothing is thrown through the page.
EM_ASYNC_JS(void, fervolino_halt, (), { await new Promise(function () {}); });
// clang-format on

namespace {

enum class Event { Click = 0, MenuItem = 1, Closed = 2 };

} // namespace

// The page's one way into the program: the user clicked control `index` of a window, chose its
// menu entry `index`, or closed it. Only numbers cross, so nothing of the page is held here.
extern "C" EMSCRIPTEN_KEEPALIVE void fervolino_event(int which, int event, int index)
{
    const auto window = static_cast<Window>(which);
    platform::Window *live = forms::live(window);
    if (live == nullptr || index < 0)
        return;
    const auto at = static_cast<std::size_t>(index);
    switch (static_cast<Event>(event)) {
    case Event::Click:
        if (at < live->description.controls.size())
            forms::clicked(window, live->description.controls[at].name);
        break;
    case Event::MenuItem:
        if (at < live->description.menu.size())
            forms::clicked(window, live->description.menu[at].name);
        break;
    case Event::Closed:
        forms::closed(window);
        delete live;
        break;
    }
}

namespace platform {

void start(int &, char **)
{
    for (const web::Embedded &entry : web::embedded) {
        const auto font
                = std::find_if(web::shippedFonts.begin(), web::shippedFonts.end(),
                               [&](const web::ShippedFont &f) { return f.file == entry.name; });
        if (font != web::shippedFonts.end())
            fervolino_font(font->family.data(), int(font->family.size()), font->weight,
                           entry.bytes.data(), int(entry.bytes.size()));
        else
            fervolino_file(entry.name.data(), int(entry.name.size()), entry.bytes.data(),
                           int(entry.bytes.size()));
    }
    // The labels' lines are measured in these faces, so the windows wait for them.
    fervolino_fonts_loaded();
}

// The page's program does not come back from run().
void stop() { }

bool hasPicture(std::string_view name)
{
    return !web::file(name).empty();
}

void prepare()
{
    if (web::file(identity::icon).empty())
        forms::runtimeError("cannot decode the application icon " + std::string(identity::icon));
}

int run()
{
    // The page's event loop is the browser's. The program lives on in it, its windows with it,
    // while main waits here for ever.
    fervolino_halt();
    return 0;
}

void quit()
{
    fervolino_ended(0);
}

void exit(int status)
{
    // The page stays, saying that the program has ended; the program's code stops where it is.
    fervolino_ended(status);
    fervolino_halt();
    __builtin_unreachable();
}

} // namespace platform
