// The program in a page: the faces and pictures that it asks the page for, the events that the page
// delivers, and the end of the program.
#include "boundary.h"
#include "fonts.h"
#include "forms/platform.h"
#include "texts.h"
#include "window.h"

#include <emscripten.h>

#include <string>

namespace {

bool pageHas(std::string_view name)
{
    return page::has(name);
}

} // namespace

// The page's one way into the program: the user clicked control `index` of a window, chose its
// menu entry `index`, or closed it; or the picture of control `index` could not be had. Only
// numbers cross, so nothing of the page is held here.
extern "C" EMSCRIPTEN_KEEPALIVE void fervolino_event(int which, int event, int index)
{
    const auto window = static_cast<forms::Window>(which);
    platform::LiveWindow *live = forms::live(window);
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
        page::font(font.family, font.weight);
    // The labels' lines are measured in these faces, so the windows wait for them.
    page::fontsLoaded();
}

// The page's program does not come back from run().
void stop() { }

bool hasPicture(std::string_view name)
{
    return pageHas(name);
}

void prepare(const forms::Program &program)
{
    const forms::Identity &identity = program.identity;
    if (!pageHas(identity.icon))
        forms::runtimeError("the page has no application icon " + std::string(identity.icon));
    const std::string record
            = web::Record().text("title", identity.title).text("icon", identity.icon).done();
    page::identity(record);
}

int run()
{
    // The page's event loop is the browser's. The program lives on in it, its windows with it,
    // while main waits here for ever.
    page::halt();
}

void quit()
{
    page::ended(0);
}

void exit(int status)
{
    // The page stays, saying that the program has ended; the program's code stops where it is.
    page::ended(status);
    page::halt();
}

} // namespace platform
