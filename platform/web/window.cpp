// Windows and their controls as elements of the page, built by the page's script (desktop/).
#include "window.h"

#include "boundary.h"
#include "fonts.h"

#include "forms/wrap.h"

#include <emscripten.h>

#include <string>

#include <cmath>
#include <string_view>

// clang-format off
EM_JS(void, fervolino_build, (const char *record, int length), {
    Fervolino.build(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(void, fervolino_control, (const char *record, int length), {
    Fervolino.control(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(void, fervolino_menu, (const char *record, int length), {
    Fervolino.menu(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(double, fervolino_measure, (const char *text, int textLength, const char *font,
                                 int fontLength), {
    return Fervolino.measure(UTF8ToString(text, textLength), UTF8ToString(font, fontLength));
});
EM_JS(void, fervolino_present, (int which), { Fervolino.present(which); });
EM_JS(void, fervolino_visible, (int which, int index, int visible), {
    Fervolino.visible(which, index, visible != 0);
});
EM_JS(int, fervolino_focused, (int which), { return Fervolino.focused(which); });
EM_JS(void, fervolino_focus, (int which, int index), { Fervolino.focus(which, index); });
EM_JS(void, fervolino_destroy, (int which), { Fervolino.destroy(which); });
// clang-format on

namespace platform {

namespace {

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

std::string family(const forms::Font &font)
{
    std::string stack = "\"" + std::string(font.face) + "\"";
    if (const std::string_view shipped = web::shippedFamily(font.face); !shipped.empty())
        stack += ", \"" + std::string(shipped) + "\"";
    return stack + ", sans-serif";
}

// A label's text laid out in lines by the runtime's rule, one line of text each, measured in the
// label's own font: how the page draws it, each line centred or not, never wrapped again.
std::string wrapped(std::string_view text, int width, const std::string &font)
{
    const auto measure = [&](std::string_view piece) {
        return fervolino_measure(piece.data(), length(piece), font.data(), length(font));
    };
    std::string lines;
    for (const forms::Line &line : forms::wrap(text, width, measure)) {
        if (!lines.empty())
            lines += '\n';
        lines += text.substr(line.start, line.length);
    }
    return lines;
}

} // namespace

Window *build(forms::Window which, const forms::WindowDescription &description)
{
    auto *window = new Window {which, description};
    const int number = static_cast<int>(which);
    // A page's pixel is 1/96 inch, whatever the screen: the browser scales it to the device.
    constexpr double dpi = 96;
    const std::string record
            = web::Record()
                      .number("which", number)
                      .text("caption", description.caption)
                      .number("width", forms::toPixels(description.clientWidth, dpi))
                      .number("height", forms::toPixels(description.clientHeight, dpi))
                      .flag("main", forms::isStart(which))
                      .flag("finale", forms::isFinale(which))
                      .done();
    fervolino_build(record.data(), length(record));
    for (std::size_t i = 0; i < description.menu.size(); ++i) {
        const forms::MenuEntry &entry = description.menu[i];
        const char letter = forms::controlLetter(entry.shortcut);
        const std::string menu = web::Record()
                                         .number("which", number)
                                         .number("index", int(i))
                                         .flag("title", entry.kind == forms::Menu::Title)
                                         .text("caption", entry.caption)
                                         .text("shortcut", entry.shortcut)
                                         .text("letter", std::string_view(&letter, letter ? 1 : 0))
                                         .done();
        fervolino_menu(menu.data(), length(menu));
    }
    // The runtime's order is that of the keyboard focus, which the page's follows the elements',
    // and of drawing, top first.
    const std::vector<std::size_t> order = forms::stackingOrder(description);
    for (std::size_t rank = 0; rank < order.size(); ++rank) {
        const std::size_t i = order[rank];
        const forms::Control &control = description.controls[i];
        const forms::Font font = forms::fontOf(control.font);
        const std::string face = family(font);
        const int width = forms::toPixels(control.width, dpi);
        const int size = forms::toPixels(int(std::lround(font.points * 20)), dpi);
        web::Record record;
        record.number("which", number)
                .number("index", int(i))
                .number("kind", int(control.kind))
                .text("text", control.caption);
        if (control.kind == forms::Kind::Label)
            record.text("lines", wrapped(control.caption, width,
                                         std::to_string(font.weight) + " " + std::to_string(size)
                                                 + "px " + face));
        record.number("left", forms::toPixels(control.left, dpi))
                .number("top", forms::toPixels(control.top, dpi))
                .number("width", width)
                .number("height", forms::toPixels(control.height, dpi))
                .flag("visible", control.shown == forms::Shown::Visible)
                .number("layer", int(order.size() - rank))
                .text("family", face)
                .number("size", size)
                .number("weight", font.weight)
                .flag("centred", control.style.align == forms::Align::Centre)
                .text("picture", control.style.picture)
                .flag("stretch", control.style.stretch)
                .text("description", control.style.description);
        if (control.style.fore != forms::DefaultColour)
            record.number("colour", static_cast<int>(control.style.fore));
        const std::string json = record.done();
        fervolino_control(json.data(), length(json));
    }
    return window;
}

void present(Window &window)
{
    fervolino_present(static_cast<int>(window.which));
}

void setVisible(Window &window, std::size_t control, bool visible)
{
    fervolino_visible(static_cast<int>(window.which), static_cast<int>(control), visible);
}

std::optional<std::size_t> focusedControl(const Window &window)
{
    const int index = fervolino_focused(static_cast<int>(window.which));
    return index >= 0 ? std::optional<std::size_t>(index) : std::nullopt;
}

void focus(Window &window, std::size_t control)
{
    fervolino_focus(static_cast<int>(window.which), static_cast<int>(control));
}

void destroy(Window *window)
{
    if (window == nullptr)
        return;
    fervolino_destroy(static_cast<int>(window->which));
    delete window;
}

} // namespace platform
