// Where the forms runtime meets a platform. Each backend under platform/ implements the functions
// of `platform`, doing only what its platform must; the build links exactly one of them. The
// runtime decides what every service means, and the backend tells it what the user did.
#pragma once

#include "program.h"

#include <array>

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// A live window with its controls, as the backend holds it.
class LiveWindow;

// Before the runtime: reaches the display, as the program that `identity` names. Without one, ends
// the program with one line on stderr and status 1.
void start(int &argc, char **argv, const forms::Identity &identity);
// After the runtime and its windows are gone, lets go of the display.
void stop();

// Whether a picture of this name is built into the program.
bool hasPicture(std::string_view name);
// Makes ready what every window of the program needs, such as its icon, its language and the faces
// that stand in for those that its descriptions name.
void prepare(const forms::Program &program);

// Builds a window from its description, hidden, every control in its described initial state.
LiveWindow *build(forms::Window which, const forms::WindowDescription &description);
// Makes a built window visible, in front of the others, and the active one.
void present(LiveWindow &window);
// Shows or hides the control at this index of the window's description.
void setVisible(LiveWindow &window, std::size_t control, bool visible);
// The control that has the window's keyboard focus: now, if the window is the active one, else
// once it is active again. None when the focus is on no control of the window.
std::optional<std::size_t> focusedControl(const LiveWindow &window);
// Gives a visible control that takes the focus the window's keyboard focus: at once if the window
// is the active one, else for when it is active again.
void focus(LiveWindow &window, std::size_t control);
// Destroys a window, and no event of it reaches the runtime after this.
void destroy(LiveWindow &window);

// Whether the program's windows take the user's input. The runtime refuses it while a box is up
// and once the program ends; a backend whose boxes are not modal by themselves refuses it too.
void takeInput(bool taken);
// A box with the prompt and one OK button, no icon, modal to every window of the program; returns
// once the user has dismissed it.
void messageBox(std::string_view title, std::string_view prompt);
// The same for a run-time error, where there is a display to show it on.
void errorBox(std::string_view title, std::string_view text);

// Delivers events until quit() is called; the exit status.
int run();
void quit();
// Ends the process at once with this status.
[[noreturn]] void exit(int status);

} // namespace platform

namespace forms {

// The keys that press the command button that has the focus, on every platform: a backend whose
// platform presses on fewer of them makes the others press too.
enum class Key { Space, Enter };
inline constexpr std::array<Key, 2> pressingKeys = {Key::Space, Key::Enter};

// The running program's faces that stand in for those that its descriptions name, and the font of
// a control that sets none.
std::span<const FaceStandIn> faceStandIns();
const Font &defaultFont();

// From the backend: the user clicked the control at this index of the window's description.
void clicked(Window window, std::size_t control);
// From the backend: the user chose the menu entry at this index, by menu or by shortcut.
void chose(Window window, std::size_t entry);
// From the backend: the user closed the window, which the backend destroys.
void closed(Window window);
// The live instance of a window, or null.
platform::LiveWindow *live(Window window);
// Whether this is the window that the program starts with, its main window.
bool isStart(Window window);
// Whether this is the window whose opening completes what the program is for.
bool isFinale(Window window);

} // namespace forms
