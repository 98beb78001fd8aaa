// The faces that the page carries, in place of the stand-ins that a desktop takes from its
// system: each renamed (see fonts.py), in one file built into the program.
#pragma once

#include <array>
#include <string_view>

namespace web {

struct ShippedFont
{
    std::string_view file;
    std::string_view family; // the name the page knows it by
    int weight;
    std::string_view standsFor; // the stand-in face of the runtime's lists that it is made from
};

inline constexpr std::array<ShippedFont, 3> shippedFonts = {{
        {"sans-narrow-bold.woff2", "Fervolino Sans Narrow", 700, "Liberation Sans Narrow"},
        {"sans-regular.woff2", "Fervolino Sans", 400, "Liberation Sans"},
        {"sans-bold.woff2", "Fervolino Sans", 700, "Liberation Sans"},
}};

} // namespace web
