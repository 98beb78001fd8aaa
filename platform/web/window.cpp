// Windows and their controls as elements of the page, built by the page's script (desktop.js).
#include "window.h"

#include "fonts.h"

#include "app/wrap.h"

#include <emscripten.h>

#include <string>

#include <cmath>
#include <string_view>

// clang-format off
EM_JS(void, fervolino_build, (int which, const char *caption, int captionLength, int width,
                              int height), {
    Fervolino.build(which, UTF8ToString(caption, captionLength), width, height);
});
EM_JS(void, fervolino_control, (int which, int index, int kind, const char *caption,
                                int captionLength, int left, int top, int width, int height,
                                int visible, const char *family, int familyLength, int size,
                                int weight, int colour, int centred, const char *picture,
                                int pictureLength, int stretch, const char *description,
                                int descriptionLength), {
    Fervolino.control(which, index, kind, UTF8ToString(caption, captionLength), left, top, width,
                      height, visible != 0, UTF8ToString(family, familyLength), size, weight,
                      colour, centred != 0, UTF8ToString(picture, pictureLength), stretch != 0,
                      UTF8ToString(description, descriptionLength));
});
EM_JS(void, fervolino_menu, (int which, int index, int title, const char *caption,
                             int captionLength, const char *shortcut, int shortcutLength), {
    Fervolino.menu(which, index, title != 0, UTF8ToString(caption, captionLength),
                   UTF8ToString(shortcut, shortcutLength));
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
// label's own font. The page draws each line centred or not, and never wraps it again.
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

Window *build(::Window which, const forms::WindowDescription &description)
{
    auto *window = new Window {which, description};
    const int number = static_cast<int>(which);
    // A page's pixel is 1/96 inch, whatever the screen: the browser scales it to the device.
    constexpr double dpi = 96;
    fervolino_build(number, description.caption.data(), length(description.caption),
                    forms::toPixels(description.clientWidth, dpi),
                    forms::toPixels(description.clientHeight, dpi));
    for (std::size_t i = 0; i < description.menu.size(); ++i) {
        const forms::MenuEntry &entry = description.menu[i];
        fervolino_menu(number, int(i), entry.kind == forms::Menu::Title, entry.caption.data(),
                       length(entry.caption), entry.shortcut.data(), length(entry.shortcut));
    }
    for (std::size_t i : forms::stackingOrder(description)) {
        const forms::Control &control = description.controls[i];
        const forms::Font font = forms::fontOf(control.font);
        const std::string face = family(font);
        const int width = forms::toPixels(control.width, dpi);
        const int size = forms::toPixels(int(std::lround(font.points * 20)), dpi);
        const std::string caption = control.kind == forms::Kind::Label
                                            ? wrapped(control.caption, width,
                                                      std::to_string(font.weight) + " "
                                                              + std::to_string(size) + "px " + face)
                                            : std::string(control.caption);
        fervolino_control(number, int(i), int(control.kind), caption.data(), length(caption),
                          forms::toPixels(control.left, dpi), forms::toPixels(control.top, dpi),
                          width, forms::toPixels(control.height, dpi),
                          control.shown == forms::Shown::Visible, face.data(), length(face), size,
                          font.weight, static_cast<int>(control.style.fore),
                          control.style.align == forms::Align::Centre, control.style.picture.data(),
                          length(control.style.picture), control.style.stretch,
                          control.style.description.data(), length(control.style.description));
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
