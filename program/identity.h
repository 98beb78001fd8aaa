// Who the program is: its title (also the title of every message box), version, icon and
// language.
#pragma once

#include "forms/program.h"

namespace fervolino {
inline constexpr forms::Identity identity = {
        .title = "Fervolino",
        .name = "fervolino",
        .version = FERVOLINO_VERSION,
        // Names the desktop entry, so that a window and its menu entry are matched.
        .appId = FERVOLINO_APP_ID,
        // The name of the icon among the pictures built into the program.
        .icon = "fervolino.ico",
        .language = FERVOLINO_LANGUAGE,
};
} // namespace fervolino
