// What a window is made of: its static description, a table of its controls in creation order, its
// menu and its handlers' bindings, in twips; the one check of a description, which the compiler
// runs on each (`static_assert(forms::accepted<description>())`) and the runtime again at its
// start; and the orders in which a window's controls take the focus, are drawn and are read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <vector>

namespace forms {

// The units of a description: 1440 twips to the inch, 20 to the point; 96 dots to the inch at the
// density that the descriptions' pixels assume, so 15 twips to a pixel there.
inline constexpr int twipsPerInch = 1440;
inline constexpr int twipsPerPoint = 20;
inline constexpr int standardDpi = 96;

// A window of the program, by its place in the window table. The program completes this
// enumeration with a name for each of its windows, so that a handler can name only a window that
// the table has.
enum class Window : std::size_t;

enum class Kind { CommandButton, Label, PictureBox, Image };
enum class Event { Click };

// A 32-bit colour with red in the low byte, then green, then blue (0x00BBGGRR).
using Colour = std::uint32_t;
inline constexpr Colour DefaultColour = 0xFFFFFFFF;

// A face, its size in points and its weight; a control that sets no font (0 points) takes the
// program's default font.
struct Font
{
    std::string_view face;
    double points = 0;
    int weight = 400;
};

// A control's font: its own, or the program's default one.
constexpr Font fontOf(const Font &font, const Font &defaultFont)
{
    return font.points > 0 ? font : defaultFont;
}

enum class Shown { Visible, Hidden };
enum class Align { Left, Centre };

// Settings that only some controls set; everything else takes the platform's default.
struct Style
{
    Colour fore = DefaultColour;
    Align align = Align::Left;
    std::string_view picture = {}; // the name of a picture built into the program, "reward.jpg"
    bool stretch = false; // an image scales its picture to its own size
    std::string_view description = {}; // what a picture shows, for screen readers
};

// One control of a window, in twips relative to the top-left corner of the client area.
struct Control
{
    std::string_view name;
    Kind kind;
    std::string_view caption;
    int left, top, width, height;
    int tabIndex = -1;
    Shown shown = Shown::Visible;
    Font font = {};
    Style style = {};
};

// A menu title, followed by the items of its drop-down menu.
enum class Menu { Title, Item };
struct MenuEntry
{
    std::string_view name;
    Menu kind;
    std::string_view caption; // '&' marks the access key
    std::string_view shortcut; // "Ctrl+" and a capital letter, or empty
};

using Handler = void (*)();
struct Binding
{
    std::string_view control;
    Event event;
    Handler handler;
};

struct WindowDescription
{
    std::string_view name;
    std::string_view caption;
    int clientWidth, clientHeight; // twips
    std::span<const Control> controls;
    std::span<const MenuEntry> menu;
    std::span<const Binding> bindings;
};

// A shortcut as every backend builds it, from a description's text: Ctrl and a capital letter, the
// only kind that every platform's menus, accelerators and pages take alike. No letter for a text
// that is no such shortcut.
struct Shortcut
{
    char letter = 0; // 'A' to 'Z'

    constexpr explicit operator bool() const { return letter != 0; }
};

constexpr Shortcut shortcutOf(std::string_view text)
{
    constexpr std::string_view control = "Ctrl+";
    if (text.size() != control.size() + 1 || text.substr(0, control.size()) != control)
        return {};
    const char letter = text.back();
    return letter >= 'A' && letter <= 'Z' ? Shortcut {letter} : Shortcut {};
}

// What a description may get wrong, each refused by name: the first fault found, with the name of
// the control, menu entry or binding at fault and, for a tab index, the index.
struct Fault
{
    enum Kind {
        None,
        NameTwice, // two controls or menu entries of one name
        BindingToNothing, // a binding that names no control or entry of its window
        NoHandler, // a binding without a handler, refused at start-up
        ItemUnbound, // a menu item that no handler is bound to
        TabIndexTwice, // two controls with one tab index
        ItemBeforeTitle, // a menu that begins with an item
        UnbuildableShortcut, // a shortcut that is not Ctrl and a capital letter
    };
    Kind kind = None;
    std::string_view name = {};
    int index = -1;

    constexpr explicit operator bool() const { return kind != None; }
};

constexpr int occurrences(const WindowDescription &window, std::string_view name)
{
    int count = 0;
    for (const Control &control : window.controls)
        count += control.name == name ? 1 : 0;
    for (const MenuEntry &entry : window.menu)
        count += entry.name == name ? 1 : 0;
    return count;
}

// The first fault of a description, or none.
constexpr Fault check(const WindowDescription &window)
{
    for (const Control &control : window.controls)
        if (occurrences(window, control.name) != 1)
            return {Fault::NameTwice, control.name};
    for (const MenuEntry &entry : window.menu)
        if (occurrences(window, entry.name) != 1)
            return {Fault::NameTwice, entry.name};
    for (const Binding &binding : window.bindings) {
        if (occurrences(window, binding.control) != 1)
            return {Fault::BindingToNothing, binding.control};
        // At start-up only: a compiler may not compare a function's address in a constant
        // expression (GCC under the sanitizers, where the function may be interposed).
        if (!std::is_constant_evaluated() && binding.handler == nullptr)
            return {Fault::NoHandler, binding.control};
    }
    if (!window.menu.empty() && window.menu.front().kind != Menu::Title)
        return {Fault::ItemBeforeTitle, window.menu.front().name};
    for (const MenuEntry &entry : window.menu) {
        if (!entry.shortcut.empty() && !shortcutOf(entry.shortcut))
            return {Fault::UnbuildableShortcut, entry.name};
        bool bound = entry.kind == Menu::Title;
        for (const Binding &binding : window.bindings)
            bound = bound || (binding.control == entry.name && binding.event == Event::Click);
        if (!bound)
            return {Fault::ItemUnbound, entry.name};
    }
    for (std::size_t i = 0; i < window.controls.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (window.controls[i].tabIndex >= 0
                && window.controls[i].tabIndex == window.controls[j].tabIndex)
                return {Fault::TabIndexTwice, window.controls[i].name, window.controls[i].tabIndex};
    return {};
}

// A fault's name as a template argument, so that the compiler's message for a refused description
// says it: "Refused<forms::Fault::TabIndexTwice, forms::Named<3>{"c4"}, 3>".
template<std::size_t Size>
struct Named
{
    char text[Size] {};
};

template<Fault::Kind Kind, Named Name, int Index>
struct Refused
{
    static constexpr bool accepted = Kind == Fault::None;
};

template<const WindowDescription &Description>
constexpr auto faultName()
{
    constexpr std::string_view name = check(Description).name;
    Named<name.size() + 1> named {};
    for (std::size_t i = 0; i < name.size(); ++i)
        named.text[i] = name[i];
    return named;
}

// Whether a description is accepted; the compiler names the fault of one that is not.
template<const WindowDescription &Description>
constexpr bool accepted()
{
    constexpr Fault fault = check(Description);
    static_assert(Refused<fault.kind, faultName<Description>(), fault.index>::accepted,
                  "the window's description is refused: Refused<> above names its fault");
    return !fault;
}

// Only command buttons take the keyboard focus; labels and pictures are read, not used.
constexpr bool takesFocus(const Control &control)
{
    return control.kind == Kind::CommandButton;
}

// The controls of a window in the order in which keyboard focus moves through them, by tab index,
// those without one after; labels, which take no focus and are drawn beneath every other control,
// come last. Indexes into the description's controls.
std::vector<std::size_t> stackingOrder(const WindowDescription &window);

// The controls of a window in the order in which it is read, as it is drawn: those that take the
// focus in the order of the focus, and each of the others, in its place from the top and then from
// the left, before the first of those that lies below it or level with it to its right. Indexes
// into the description's controls.
std::vector<std::size_t> readingOrder(const WindowDescription &window);

// The labels whose captions are a window's text, which a screen reader speaks with its title when
// the window opens or comes to the front, as it does a dialog's message: every label, in the order
// in which the window is read.
std::vector<std::size_t> describedBy(const WindowDescription &window);

// Where the keyboard focus goes from the control at `from` when that control goes away: to the next
// control after it, in the order of the focus, that shows (`shown`, by index into the controls)
// and takes the focus, round to the first; with `from` out of range, to the first such control.
// None if there is none.
std::optional<std::size_t> nextFocus(const WindowDescription &window, std::span<const Shown> shown,
                                     std::size_t from);

} // namespace forms
