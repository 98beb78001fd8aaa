// A program on the runtime: who it is, its window table, its prompts and its own facts, which it
// hands the runtime at its start; and the runtime that runs it.
#pragma once

#include "description.h"
#include "services.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace forms {

// One entry of a program's window table: a window by its name in the program, and its description.
struct TableEntry
{
    Window window;
    const WindowDescription *description;
};

// One entry of a program's table of prompts: a prompt by its name, and what the box says.
struct PromptEntry
{
    Prompt prompt;
    std::string_view text;
};

// The place in its table that an entry's name gives it.
constexpr std::size_t placeOf(const TableEntry &entry)
{
    return static_cast<std::size_t>(entry.window);
}

constexpr std::size_t placeOf(const PromptEntry &entry)
{
    return static_cast<std::size_t>(entry.prompt);
}

// Whether each entry of a table stands at the place that its name gives it.
template<typename Entry, std::size_t Count>
constexpr bool isTable(const std::array<Entry, Count> &table)
{
    for (std::size_t at = 0; at < Count; ++at)
        if (placeOf(table[at]) != at)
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

// The sentences of a table of prompts, indexed by Prompt.
template<std::size_t Count>
constexpr std::array<std::string_view, Count> textsOf(const std::array<PromptEntry, Count> &table)
{
    std::array<std::string_view, Count> texts {};
    for (std::size_t at = 0; at < Count; ++at)
        texts[at] = table[at].text;
    return texts;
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

// A face that the descriptions name but that a system may lack, and the one face that stands in
// for it where it is missing.
struct FaceStandIn
{
    std::string_view face;
    std::string_view standIn;
};

// A whole program: who it is; its windows, indexed by Window; the one that it starts with; the one
// whose opening completes what the program is for, from when on a build with chrome of its own (the
// page) offers to pass the program on; what its boxes say, indexed by Prompt; the faces that stand
// in for those that its descriptions name; and the font of a control that sets none.
struct Program
{
    Identity identity;
    std::span<const WindowDescription *const> windows;
    Window start;
    std::optional<Window> finale;
    std::span<const std::string_view> prompts;
    std::span<const FaceStandIn> faces;
    Font defaultFont;
};

// Where a text that a program shows is drawn: in a title bar (each window's caption, and the
// program's title over each box), in a menu, in a box, or as a control's caption, in its font.
enum class ShownIn { Title, Menu, Box, Control };

// Calls shown(where, font, text) for every text that a program shows, with where it is drawn and,
// for a control's caption, its font (else the default font): what a build that carries its own
// faces keeps of them, each face just the characters drawn in it.
template<typename Shown>
constexpr void forEachText(const Program &program, Shown &&shown)
{
    for (const WindowDescription *window : program.windows) {
        shown(ShownIn::Title, program.defaultFont, window->caption);
        for (const Control &control : window->controls)
            shown(ShownIn::Control, fontOf(control.font, program.defaultFont), control.caption);
        for (const MenuEntry &entry : window->menu) {
            shown(ShownIn::Menu, program.defaultFont, entry.caption);
            shown(ShownIn::Menu, program.defaultFont, entry.shortcut);
        }
    }
    shown(ShownIn::Title, program.defaultFont, program.identity.title);
    for (std::string_view prompt : program.prompts)
        shown(ShownIn::Box, program.defaultFont, prompt);
}

// The program that the build links: what its entry point runs, and what the build's own tools read.
// The program defines it.
const Program &linkedProgram();

// Owns the live instance of each window of the program, at most one each. Only one runtime exists
// at a time; the services act on it.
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

// A failed call into the platform: says what failed, on stderr and, where a display exists, in a
// message box under this heading, then ends the program with status 1.
inline constexpr std::string_view errorHeading = "Erro em tempo de execução:";
[[noreturn]] void runtimeError(std::string_view what);

} // namespace forms
