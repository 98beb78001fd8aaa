// What happens before the first window: a display to show it on, and a clean failure without one.
#pragma once

#include <string_view>

namespace qt {

// Ends the program with one line on stderr and status 1 when there is no display to connect to,
// or when the platform fails to start: Qt itself would abort with a core dump.
void guardPlatform(int argc, char **argv, std::string_view name);

// Called once the application object exists: gives back Qt's own message handling, and prints what
// the platform said while it started.
void platformStarted();

} // namespace qt
