// How a screen reader reads the program's windows on Qt: each window as a dialog, which a screen
// reader presents with its text when it opens or comes to the front, and each label as a paragraph
// of that text.
#pragma once

namespace qt {

// Makes Qt read the program's windows and labels so, from here on.
void install();

} // namespace qt
