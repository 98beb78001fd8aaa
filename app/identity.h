// Who the program is: its title (also the title of every message box), version and icon.
#pragma once

#include <string_view>

namespace identity {
inline constexpr std::string_view title = "Fervolino";
inline constexpr std::string_view version = "1.00";
inline constexpr std::string_view icon = ":/resources/fervolino.ico";
} // namespace identity
