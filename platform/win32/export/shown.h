// What a program draws in each face that the exe carries, for the build to keep just those
// characters of it: for every caption whose face a carried face stands in for, the carried face's
// family, weight and the stand-in that it is made from, then the caption, each ended by a NUL. A
// tool made for Windows does not run where the exe is built, so the compiler works it out from the
// program, which the build names (build.cmake writes the one object that puts the list of its
// program into the section ".shown"), and the build reads it out of that object (objcopy), into the
// file that resources/faces.py makes the faces from.
#pragma once

#include "forms/program.h"
#include "platform/win32/carried.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace win32::shown {

// Calls shown(face, text) for each caption of the program drawn in a carried face.
template<const forms::Program &program, typename Shown>
constexpr void forEachCarried(Shown &&shown)
{
    forms::forEachText(
            program, [&](forms::ShownIn where, const forms::Font &font, std::string_view text) {
                if (where != forms::ShownIn::Control || text.empty())
                    return;
                if (const win32::CarriedFace *carried = win32::carriedFor(font.face, program.faces))
                    shown(*carried, text);
            });
}

// A weight in decimals, as the list says it.
constexpr std::string_view decimal(int weight)
{
    constexpr std::string_view weights = "100200300400500600700800900";
    return weights.substr(std::size_t(weight / 100 - 1) * 3, 3);
}

// Calls part(text) for each part of the list, in order.
template<const forms::Program &program, typename Part>
constexpr void forEachPart(Part &&part)
{
    forEachCarried<program>([&](const win32::CarriedFace &face, std::string_view text) {
        for (std::string_view each : {face.family, decimal(face.weight), face.standsFor, text})
            part(each);
    });
}

template<const forms::Program &program>
constexpr std::size_t length()
{
    std::size_t length = 0;
    forEachPart<program>([&](std::string_view part) { length += part.size() + 1; });
    return length;
}

// The list, for the section.
template<const forms::Program &program>
constexpr auto list()
{
    std::array<char, length<program>()> list {};
    std::size_t at = 0;
    forEachPart<program>([&](std::string_view part) {
        for (char c : part)
            list[at++] = c;
        list[at++] = '\0';
    });
    return list;
}

} // namespace win32::shown
