// The faces that the exe carries, in place of the stand-ins that a Windows lacks: each a Liberation
// face renamed, holding just the characters that the program draws in it (export/shown.h, and
// resources/faces.py, which makes them).
#pragma once

#include "forms/program.h"

#include <array>
#include <span>
#include <string_view>

namespace win32 {

struct CarriedFace
{
    std::string_view family; // the name that the exe knows it by
    int weight;
    std::string_view standsFor; // the stand-in face of the program's list that it is made from
};

inline constexpr std::array<CarriedFace, 1> carriedFaces = {{
        {"Fervolino Sans Narrow", 700, "Liberation Sans Narrow"},
}};

// The carried face that stands in for a face that the descriptions name, among a program's faces,
// or none.
constexpr const CarriedFace *carriedFor(std::string_view face,
                                        std::span<const forms::FaceStandIn> faces)
{
    for (const forms::FaceStandIn &candidate : faces) {
        if (candidate.face != face)
            continue;
        for (const CarriedFace &carried : carriedFaces)
            if (carried.standsFor == candidate.standIn)
                return &carried;
    }
    return nullptr;
}

} // namespace win32
