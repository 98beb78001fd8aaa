// The faces that stand in for those that the program's windows name, where a system lacks them.
#pragma once

#include "forms/program.h"

#include <array>

namespace fervolino {

// Only a face whose captions are tested to fit stands in: one that every build carries or depends
// on, so that it is always there. A face that merely looks alike may be wider, and cut the headline
// off.
// clang-format off
inline constexpr std::array<forms::FaceStandIn, 2> faces = {{
    {"Haettenschweiler", "Liberation Sans Narrow"},
    {"MS Sans Serif",    "Liberation Sans"},
}};
// clang-format on
} // namespace fervolino
