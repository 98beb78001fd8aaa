// The faces that the page carries, in place of the stand-ins that a desktop takes from its
// system: each renamed, and each holding just the characters that the program shows in it
// (fonts.py), in a file of the page's folder.
#pragma once

#include "forms/program.h"

#include <array>
#include <span>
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

// The shipped family that stands in for a face that the descriptions name, among a program's faces,
// or none. A page cannot ask which faces a system has, so it names the face of the description,
// then this one, whose measures the layout was checked with.
constexpr std::string_view shippedFamily(std::string_view face,
                                         std::span<const forms::FaceStandIn> faces)
{
    for (const forms::FaceStandIn &candidate : faces) {
        if (candidate.face != face)
            continue;
        for (const ShippedFont &shipped : shippedFonts)
            if (shipped.standsFor == candidate.standIn)
                return shipped.family;
    }
    return {};
}

} // namespace web
