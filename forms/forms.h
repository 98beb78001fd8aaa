// The forms runtime: windows built from static descriptions, and the few services that event
// handlers call. It knows no particular program, window or platform: a program hands it its
// identity and its window table, and the platform's backend builds and draws what it asks for.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace forms {

// A window of the program, by its place in the window table. The program completes this
// enumeration with a name for each of its windows, so that a handler can name only a window that
// the table has.
enum class Window : std::size_t;

enum class Kind { CommandButton, Label, PictureBox, Image };
enum class Event { Click };

// A 32-bit colour with red in the low byte, then green, then blue (0x00BBGGRR).
using Colour = std::uint32_t;
inline constexpr Colour DefaultColour = 0xFFFFFFFF;

struct Font
{
    std::string_view face;
    double points = 0; // 0: the platform's default font
    int weight = 400;
};

// The font of a control that sets none, on a platform that has no default font of its own for
// controls: the descriptions' own button face.
inline constexpr Font defaultFont = {"MS Sans Serif", 8.25, 400};

// A control's font: its own, or the default one.
constexpr Font fontOf(const Font &font)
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

// The letter of a "Ctrl+W" shortcut, or 0 when the text is no such shortcut.
constexpr char controlLetter(std::string_view shortcut)
{
    constexpr std::string_view prefix = "Ctrl+";
    if (shortcut.size() != prefix.size() + 1 || shortcut.substr(0, prefix.size()) != prefix)
        return 0;
    const char letter = shortcut.back();
    return letter >= 'A' && letter <= 'Z' ? letter : '\0';
}

// Faces that the descriptions name but that a system may lack, each with the one face that stands
// in for it where it is missing. Only a face whose captions are tested to fit stands in: one that
// the program carries or depends on, so that it is always there. A face that merely looks alike
// may be wider, and cut the headline off.
struct FaceStandIn
{
    std::string_view face;
    std::string_view standIn;
};
inline constexpr std::array<FaceStandIn, 2> faceStandIns = {{
        {"Haettenschweiler", "Liberation Sans Narrow"},
        {"MS Sans Serif", "Liberation Sans"},
}};

constexpr int occurrences(const WindowDescription &window, std::string_view name)
{
    int count = 0;
    for (const Control &control : window.controls)
        count += control.name == name ? 1 : 0;
    for (const MenuEntry &entry : window.menu)
        count += entry.name == name ? 1 : 0;
    return count;
}

// Every name is unique within its window, every binding names a control or menu entry of its own
// window, and a menu begins with a title, under which its items go.
constexpr bool isConsistent(const WindowDescription &window)
{
    if (!window.menu.empty() && window.menu.front().kind != Menu::Title)
        return false;
    for (const Control &control : window.controls)
        if (occurrences(window, control.name) != 1)
            return false;
    for (const MenuEntry &entry : window.menu)
        if (occurrences(window, entry.name) != 1)
            return false;
    for (const Binding &binding : window.bindings)
        if (occurrences(window, binding.control) != 1)
            return false;
    return true;
}

// The controls of a window in the order in which keyboard focus moves through them, by tab index,
// those without one after; labels, which take no focus and are drawn beneath every other control,
// come last. Indexes into the description's controls.
std::vector<std::size_t> stackingOrder(const WindowDescription &window);

// Only command buttons take the keyboard focus; labels and pictures are read, not used.
constexpr bool takesFocus(const Control &control)
{
    return control.kind == Kind::CommandButton;
}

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

// One entry of a program's window table: a window by its name in the program, and its description.
struct TableEntry
{
    Window window;
    const WindowDescription *description;
};

// Whether each entry of a window table stands at the place that its window's name gives it.
template<std::size_t Count>
constexpr bool isWindowTable(const std::array<TableEntry, Count> &table)
{
    for (std::size_t at = 0; at < Count; ++at)
        if (table[at].window != Window(at))
            return false;
    return true;
}

// The descriptions of a window table, indexed by Window.
template<std::size_t Count>
constexpr std::array<const WindowDescription *, Count>
descriptionsOf(const std::array<TableEntry, Count> &table)
{
    std::array<const WindowDescription *, Count> descriptions {};
    for (std::size_t at = 0; at < Count; ++at)
        descriptions[at] = table[at].description;
    return descriptions;
}

// Who a program is: its title (also the title of every message box), the name that it signs its
// messages on stderr with, its version, the name that the desktop matches its windows to, the name
// of its icon among the pictures built into it, and the language of its texts, as BCP 47 names it
// ("pt-BR"), which a screen reader is told.
struct Identity
{
    std::string_view title;
    std::string_view name;
    std::string_view version;
    std::string_view appId;
    std::string_view icon;
    std::string_view language;
};

// A whole program: who it is, its windows, indexed by Window, the one that it starts with, and the
// one whose opening completes what the program is for, from when on a build with chrome of its own
// (the page) offers to pass the program on.
struct Program
{
    Identity identity;
    std::span<const WindowDescription *const> windows;
    Window start;
    std::optional<Window> finale = {};
};

// Owns the live instance of each window of the program, at most one each. Only one runtime exists
// at a time; the services below act on it.
class Runtime
{
public:
    explicit Runtime(const Program &program);
    ~Runtime();
    Runtime(const Runtime &) = delete;
    Runtime &operator=(const Runtime &) = delete;

    // Runs the event loop until the last window has been closed; the program's exit status.
    static int run();
};

// Runs a whole program: reaches the display, shows its start window, runs the event loop until the
// program ends, and lets go of the display; the exit status.
int runProgram(int &argc, char **argv, const Program &program);

// Services for handlers.
void show(Window window);
// Closes a window as the user closes it by its frame: it is destroyed, and a show that follows
// builds it anew; closing the last one ends the program.
void close(Window window);
void hide(Window window, std::string_view control);
void reveal(Window window, std::string_view control);
void press(Window window, std::string_view button);
void msgBox(std::string_view prompt);
[[noreturn]] void end();

// A failed call into the platform: says what failed, on stderr and, where a display exists, in a
// message box under this heading, then ends the program with status 1.
inline constexpr std::string_view errorHeading = "Erro em tempo de execução:";
[[noreturn]] void runtimeError(std::string_view what);

} // namespace forms
