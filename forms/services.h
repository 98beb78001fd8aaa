// What a handler may ask of the runtime, and what each means: the same on every platform.
#pragma once

#include "description.h"

#include <cstddef>
#include <string_view>

namespace forms {

// A sentence that the program's boxes say, by its place in the program's table of prompts. The
// program completes this enumeration with a name for each, so that a handler can put up only a
// box whose sentence the table has, and every build knows every sentence that a box may say.
enum class Prompt : std::size_t;

// Builds the window if it has no live instance, every control as described; makes it visible, in
// front and the active one; returns at once. A window that shows already comes to the front.
void show(Window window);
// Closes a window as the user closes it by its frame: it is destroyed, and a show that follows
// builds it anew; closing the last one ends the program.
void close(Window window);
// Whether a control of a live window shows. A hidden control keeps its place and takes no clicks;
// one that had the focus gives it, once the event has been handled, to the next that shows.
void hide(Window window, std::string_view control);
void reveal(Window window, std::string_view control);
// Runs a command button's click handler at once, shown or not, as a click would.
void press(Window window, std::string_view button);
// A box with the prompt, one OK, no icon and the program's title, modal to every window of the
// program; returns once the user has dismissed it.
void msgBox(Prompt prompt);
// Ends the program at once: every window goes, and no handler runs again.
[[noreturn]] void end();

} // namespace forms
