// Windows and their controls as elements of the page, built by the page's script (desktop/).
#include "window.h"

#include "boundary.h"
#include "fonts.h"

#include "forms/layout.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace platform {

namespace {

// A face as CSS names it, with the face that the page carries in its stead.
std::string family(std::string_view face)
{
    // A face X that stands in for Liberation Sans gives "X", "Fervolino Sans", sans-serif; without
    // a shipped family the middle name is left out. The generic name goes unquoted, as CSS would
    // take a quoted one for a family's name.
    std::string stack = "\"" + std::string(face) + "\"";
    if (const std::string_view shipped = web::shippedFamily(face, forms::faceStandIns());
        !shipped.empty())
        stack += ", \"" + std::string(shipped) + "\"";
    return stack + ", sans-serif";
}

// The ruler that build() hands to the layout. It names the shipped family alone, not the stack
// from family(), so that where there is one the widths do not depend on the faces a system has.
double measure(std::string_view text, const forms::PixelFont &font)
{
    const std::string_view shipped = web::shippedFamily(font.face, forms::faceStandIns());
    return page::measure(text, shipped, font.pixels, font.weight);
}

} // namespace

// Sends the window's record first, then one for each menu entry, then one for each control; these
// repeat the window's number and carry their index in the description, by which later calls name a
// control. The window is not presented here: that is left to present().
LiveWindow *build(forms::Window which, const forms::WindowDescription &description)
{
    // The window refers to the description without copying it, so the description has to outlive
    // it. The caller holds the window until destroy() deletes it.
    auto *window = new LiveWindow {which, description};
    const int number = static_cast<int>(which);
    // A page's pixel is 1/96 inch, whatever the screen: the browser scales it to the device.
    const forms::Layout layout
            = forms::layOut(description, forms::standardDpi, measure, forms::defaultFont());
    // The indices joined by spaces, so that 2 and 5 become "2 5".
    std::string describedBy;
    for (const std::size_t i : forms::describedBy(description))
        describedBy += (describedBy.empty() ? "" : " ") + std::to_string(i);
    const std::string record = web::Record()
                                       .number("which", number)
                                       .text("caption", description.caption)
                                       .number("width", layout.clientWidth)
                                       .number("height", layout.clientHeight)
                                       .flag("main", forms::isStart(which))
                                       .flag("finale", forms::isFinale(which))
                                       .text("describedBy", describedBy)
                                       .done();
    page::build(record);
    for (std::size_t i = 0; i < description.menu.size(); ++i) {
        const forms::MenuEntry &entry = description.menu[i];
        // A letter of 0 means none: the view below then has length 0, and the field is an empty
        // text instead of an escaped NUL.
        const char letter = forms::shortcutOf(entry.shortcut).letter;
        const std::string menu = web::Record()
                                         .number("which", number)
                                         .number("index", int(i))
                                         .flag("title", entry.kind == forms::Menu::Title)
                                         .text("caption", entry.caption)
                                         .text("shortcut", entry.shortcut)
                                         .text("letter", std::string_view(&letter, letter ? 1 : 0))
                                         .done();
        page::menu(menu);
    }
    // The elements go in the order in which the window is read, which keeps that of the keyboard
    // focus, as the page's focus follows the elements; each is drawn at its layer of the
    // runtime's stacking order, top first.
    const std::vector<std::size_t> order = forms::stackingOrder(description);
    for (const std::size_t i : forms::readingOrder(description)) {
        // The place in the stacking order, 0 at the top, is turned round into a layer that grows
        // upwards: of three controls the top one gets 3 - 0 = 3 and the bottom one 3 - 2 = 1.
        const auto rank = std::size_t(std::find(order.begin(), order.end(), i) - order.begin());
        const forms::Control &control = description.controls[i];
        const forms::PlacedControl &placed = layout.controls[i];
        // Named, unlike the records above, because some fields are added only under a condition.
        web::Record record;
        record.number("which", number)
                .number("index", int(i))
                .number("kind", int(control.kind))
                .text("text", control.caption);
        if (control.kind == forms::Kind::Label)
            record.text("lines", placed.lines);
        // Positions and sizes come from the layout, while visibility, alignment and picture come
        // from the description. Only a control with a picture can be marked to stretch, and then
        // only when the layout gave it a scale of 0.
        record.number("left", placed.place.left)
                .number("top", placed.place.top)
                .number("width", placed.place.width)
                .number("height", placed.place.height)
                .flag("visible", control.shown == forms::Shown::Visible)
                .number("layer", int(order.size() - rank))
                .text("family", family(placed.font.face))
                .number("size", placed.font.pixels)
                .number("weight", placed.font.weight)
                .flag("centred", control.style.align == forms::Align::Centre)
                .text("picture", control.style.picture)
                .flag("stretch", !control.style.picture.empty() && placed.pictureScale == 0)
                .text("description", control.style.description);
        // The default colour is left out altogether, so that the page can tell it from a colour
        // that was set.
        if (control.style.fore != forms::DefaultColour)
            record.number("colour", static_cast<int>(control.style.fore));
        const std::string json = record.done();
        page::control(json);
    }
    return window;
}

void present(LiveWindow &window)
{
    page::present(static_cast<int>(window.which));
}

void setVisible(LiveWindow &window, std::size_t control, bool visible)
{
    page::setVisible(static_cast<int>(window.which), static_cast<int>(control), visible);
}

std::optional<std::size_t> focusedControl(const LiveWindow &window)
{
    const int index = page::focused(static_cast<int>(window.which));
    // Index 0 is a control like the others, so only a negative answer means that none has the
    // focus.
    return index >= 0 ? std::optional<std::size_t>(index) : std::nullopt;
}

void focus(LiveWindow &window, std::size_t control)
{
    page::focus(static_cast<int>(window.which), static_cast<int>(control));
}

// The page is told first, while the window's number can still be read; after the delete the
// caller's reference is no longer valid.
void destroy(LiveWindow &window)
{
    page::destroy(static_cast<int>(window.which));
    delete &window;
}

} // namespace platform
