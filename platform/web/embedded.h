// The files that the program carries inside it on the web: its pictures and its fonts.
#pragma once

#include <array>
#include <span>
#include <string_view>

namespace web {

struct Embedded
{
    std::string_view name;
    std::span<const unsigned char> bytes;
};

// The icon, the two pictures and the three fonts.
extern const std::array<Embedded, 6> embedded;

// A file by name, or an empty span.
inline std::span<const unsigned char> file(std::string_view name)
{
    for (const Embedded &entry : embedded)
        if (entry.name == name)
            return entry.bytes;
    return {};
}

} // namespace web
