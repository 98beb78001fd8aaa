// The parts of a window's description that each fault of the one check is made from, for the core's
// tests, which run the check (tst_core.cpp), and the compiler's, which refuses each at compile time
// (refused.cpp).
#pragma once

#include "forms/description.h"

namespace faults {

inline void handler() { }

inline constexpr forms::Control buttons[] = {
        {"One", forms::Kind::CommandButton, "1", 0, 0, 100, 100, 0},
        {"Two", forms::Kind::CommandButton, "2", 0, 200, 100, 100, 1},
};
inline constexpr forms::Control sameName[] = {
        {"One", forms::Kind::CommandButton, "1", 0, 0, 100, 100, 0},
        {"One", forms::Kind::CommandButton, "2", 0, 200, 100, 100, 1},
};
inline constexpr forms::Control sameTab[] = {
        {"One", forms::Kind::CommandButton, "1", 0, 0, 100, 100, 3},
        {"Two", forms::Kind::CommandButton, "2", 0, 200, 100, 100, 3},
};
inline constexpr forms::MenuEntry menu[] = {
        {"FileMenu", forms::Menu::Title, "File", ""},
        {"EndItem", forms::Menu::Item, "&End", "Ctrl+E"},
};
inline constexpr forms::MenuEntry itemFirst[] = {{"EndItem", forms::Menu::Item, "&End", ""}};
inline constexpr forms::MenuEntry badShortcut[] = {
        {"FileMenu", forms::Menu::Title, "File", ""},
        {"EndItem", forms::Menu::Item, "&End", "Alt+F4"},
};
inline constexpr forms::Binding toItem[] = {{"EndItem", forms::Event::Click, &handler}};
inline constexpr forms::Binding toNothing[] = {{"Three", forms::Event::Click, &handler}};
inline constexpr forms::Binding noHandler[] = {{"One", forms::Event::Click, nullptr}};

} // namespace faults
