// The chase: 24 photo buttons, of which one is visible at a time. Each click hides the clicked
// button and reveals the next one of the chain, somewhere else in the grid.
#pragma once

#include "forms/services.h"
#include "windows/names.h"

#include <array>
#include <string_view>
#include <utility>

namespace photo_buttons {

// The order in which the buttons turn up: their numbers, with 11 left out. The numbers say nothing
// about the place in the grid.
inline constexpr std::array<std::string_view, 24> chain = {
        "c1",  "c2",  "c3",  "c4",  "c5",  "c6",  "c7",  "c8",  "c9",  "c10", "c12", "c13",
        "c14", "c15", "c16", "c17", "c18", "c19", "c20", "c21", "c22", "c23", "c24", "c25",
};

// The first button presses the second instead of revealing it, so the first click goes straight
// on to the third.
void c1_Click();
// The last button stays where it is and shows the reward window, every time.
void c25_Click();

// c2_Click to c24_Click: hide the clicked button, then reveal the next one.
template<std::size_t Step>
void cN_Click()
{
    static_assert(Step > 0 && Step + 1 < chain.size());
    forms::hide(Window::Form1, chain[Step]);
    forms::reveal(Window::Form1, chain[Step + 1]);
}

template<std::size_t... Offsets>
constexpr auto stepBindings(std::index_sequence<Offsets...>)
{
    return std::array<forms::Binding, sizeof...(Offsets)> {
            {{chain[Offsets + 1], forms::Event::Click, &cN_Click<Offsets + 1>}...}};
}

// One binding each for c1 to c25, in chain order.
constexpr auto bindings()
{
    constexpr auto steps = stepBindings(std::make_index_sequence<chain.size() - 2>());
    std::array<forms::Binding, chain.size()> all {};
    all.front() = {chain.front(), forms::Event::Click, &c1_Click};
    std::copy(steps.begin(), steps.end(), all.begin() + 1);
    all.back() = {chain.back(), forms::Event::Click, &c25_Click};
    return all;
}

} // namespace photo_buttons
