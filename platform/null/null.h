// A backend with no platform under it, for the core's own tests: it builds nothing that shows, and
// records what the core asks of it, one line a call, in the words of the program's descriptions
// ("build Form1", "visible Form1 c3 hidden", "focus Form1 c3", "box Obrigado..."). It lays windows
// out with a fixed measure: every character as wide as half its font's size.
#pragma once

#include "forms/layout.h"
#include "forms/platform.h"

#include <functional>
#include <string>
#include <vector>

namespace platform {

class LiveWindow
{
public:
    forms::Window which;
    const forms::WindowDescription &description;
    forms::Layout layout; // at the standard density
    std::vector<bool> visible; // by index into the description's controls
    int focused = -1; // the control that has the window's focus, or -1
};

} // namespace platform

namespace null {

// What the core asked, in order, since the last clear().
std::vector<std::string> &calls();
void clear();

// What the user does while a box is up, before it is dismissed; nothing when empty.
extern std::function<void()> whileBoxUp;

// Whether the core asked the event loop to end.
bool quitting();

// The user closes a window by its frame: the backend destroys it and tells the core.
void userCloses(forms::Window window);

// The process ends, at End or a run-time error, with what the core asked since the last clear() on
// stderr, in one line, each call after " | ".

} // namespace null
