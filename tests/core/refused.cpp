// Descriptions that the compiler refuses, one for each fault, chosen by REFUSE: refused.sh compiles
// each and holds the compiler's message to naming the fault and what is at fault.
#include "forms/description.h"

namespace {

void handler() { }

using forms::Kind;

constexpr forms::Control buttons[] = {
        {"One", Kind::CommandButton, "1", 0, 0, 100, 100, 0},
        {"Two", Kind::CommandButton, "2", 0, 200, 100, 100, 1},
};
constexpr forms::Control sameName[] = {
        {"One", Kind::CommandButton, "1", 0, 0, 100, 100, 0},
        {"One", Kind::CommandButton, "2", 0, 200, 100, 100, 1},
};
constexpr forms::Control sameTab[] = {
        {"One", Kind::CommandButton, "1", 0, 0, 100, 100, 3},
        {"Two", Kind::CommandButton, "2", 0, 200, 100, 100, 3},
};
constexpr forms::MenuEntry menu[] = {
        {"FileMenu", forms::Menu::Title, "File", ""},
        {"EndItem", forms::Menu::Item, "&End", "Ctrl+E"},
};
constexpr forms::MenuEntry itemFirst[] = {{"EndItem", forms::Menu::Item, "&End", ""}};
constexpr forms::MenuEntry badShortcut[] = {
        {"FileMenu", forms::Menu::Title, "File", ""},
        {"EndItem", forms::Menu::Item, "&End", "Alt+F4"},
};
constexpr forms::Binding toItem[] = {{"EndItem", forms::Event::Click, &handler}};
constexpr forms::Binding toNothing[] = {{"Three", forms::Event::Click, &handler}};

#if REFUSE == 1
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, sameName, {}, {}};
#elif REFUSE == 2
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, {}, toNothing};
#elif REFUSE == 4
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, menu, {}};
#elif REFUSE == 5
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, sameTab, {}, {}};
#elif REFUSE == 6
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, itemFirst, toItem};
#elif REFUSE == 7
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, badShortcut, toItem};
#else
// A sound window, which the compiler takes.
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, menu, toItem};
#endif

static_assert(forms::accepted<refused>());

} // namespace
