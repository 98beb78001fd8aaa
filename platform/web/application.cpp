// The program in a page: the faces and pictures that it asks the page for, the events that the page
// delivers, and the end of the program.
#include "boundary.h"
#include "fonts.h"
#include "forms/platform.h"
#include "texts.h"
#include "window.h"

#include <emscripten.h>

#include <string>

// clang-format off
EM_JS(void, fervolino_identity, (const char *record, int length), {
    Fervolino.identity(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(int, fervolino_has, (const char *name, int nameLength), {
    return Fervolino.has(UTF8ToString(name, nameLength)) ? 1 : 0;
});
EM_JS(void, fervolino_font, (const char *family, int familyLength, int weight), {
    Fervolino.font(UTF8ToString(family, familyLength), weight);
});
EM_ASYNC_JS(void, fervolino_fonts_loaded, (), { await Fervolino.fontsLoaded(); });
EM_JS(void, fervolino_ended, (int status), { Fervolino.ended(status); });
// Waits for ever: what called it never goes on, and nothing is thrown through the page.
EM_ASYNC_JS(void, fervolino_halt, (), { await new Promise(function () {}); });
// clang-format on

namespace {

bool pageHas(std::string_view name)
{
    return fervolino_has(name.data(), static_cast<int>(name.size())) != 0;
}

} // namespace

// The page's one way into the program: the user clicked control `index` of a window, chose its
// menu entry `index`, or closed it; or the picture of control `index` could not be had. Only
// numbers cross, so nothing of the page is held here.
extern "C" EMSCRIPTEN_KEEPALIVE void fervolino_event(int which, int event, int index)
{
    const auto window = static_cast<forms::Window>(which);
    platform::Window *live = forms::live(window);
    if (live == nullptr || index < 0)
        return;
    const auto at = static_cast<std::size_t>(index);
    const auto &controls = live->description.controls;
    switch (static_cast<web::PageEvent>(event)) {
    case web::PageEvent::Click:
        forms::clicked(window, at);
        break;
    case web::PageEvent::MenuItem:
        forms::chose(window, at);
        break;
    case web::PageEvent::Closed:
        forms::closed(window);
        delete live;
        break;
    case web::PageEvent::PictureFailed:
        if (at < controls.size())
            forms::runtimeError(web::pictureNotLoaded(controls[at].style.picture));
        break;
    }
}

namespace platform {

void start(int &, char **, const forms::Identity &)
{
    for (const web::ShippedFont &font : web::shippedFonts)
        fervolino_font(font.family.data(), int(font.family.size()), font.weight);
    // The labels' lines are measured in these faces, so the windows wait for them.
    fervolino_fonts_loaded();
}

// The page's program does not come back from run().
void stop() { }

bool hasPicture(std::string_view name)
{
    return pageHas(name);
}

void prepare(const forms::Identity &identity)
{
    if (!pageHas(identity.icon))
        forms::runtimeError("the page has no application icon " + std::string(identity.icon));
    const std::string record
            = web::Record().text("title", identity.title).text("icon", identity.icon).done();
    fervolino_identity(record.data(), static_cast<int>(record.size()));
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
