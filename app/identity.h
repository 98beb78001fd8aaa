// Who the program is: its title (also the title of every message box), version and icon.
#pragma once

#include <string_view>

namespace identity {
inline constexpr std::string_view title = "Fervolino";
inline constexpr std::string_view version = FERVOLINO_VERSION;
// Names the desktop entry, so that a window and its menu entry are matched.
inline constexpr std::string_view appId = FERVOLINO_APP_ID;
// The name of the icon among the pictures built into the program.
inline constexpr std::string_view icon = "fervolino.ico";
} // namespace identity
