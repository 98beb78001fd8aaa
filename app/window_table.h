// The program's three windows, in the order of the window table.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace forms {
struct WindowDescription;
}

enum class Window : std::size_t {
    Form1, // the main window and start-up window
    Form2, // the reward window
    Form3, // the About window
};
inline constexpr std::size_t WindowCount = 3;

// The descriptions of the three windows, indexed by Window.
extern const std::array<const forms::WindowDescription *, WindowCount> windowTable;
// What the program's message boxes say, beside what its windows show: for the build, which keeps
// in the faces that the web page carries every character that the program shows.
extern const std::span<const std::string_view> boxPrompts;
