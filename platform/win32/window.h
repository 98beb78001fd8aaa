// A live window on Win32: an overlapped window with one child control for each control of its
// description, in the description's order.
#pragma once

#include "forms/layout.h"
#include "forms/platform.h"

#include <olectl.h>
#include <windows.h>

#include <string>
#include <utility>
#include <vector>

namespace platform {

class LiveWindow
{
public:
    LiveWindow(forms::Window which, const forms::WindowDescription &description);
    ~LiveWindow();
    LiveWindow(const LiveWindow &) = delete;
    LiveWindow &operator=(const LiveWindow &) = delete;

    forms::Window which;
    const forms::WindowDescription &description;
    HWND handle = nullptr;
    std::vector<HWND> controls; // null for a control that has not been shown yet
    std::vector<std::size_t> order; // the controls' order among siblings, top first
    std::vector<IPicture *> pictures; // null where a control holds no picture
    forms::Layout layout = {}; // at the window's present density
    std::vector<HFONT> fonts; // each control's, at the window's present density
    std::vector<std::pair<forms::PixelFont, HFONT>> ownedFonts; // the distinct ones among them
    std::vector<std::wstring> lines; // a label's lines, one to a line of text, as it is drawn
    HACCEL accelerators = nullptr;
    HICON icons[2] = {}; // large and small, at the window's present density
    HWND focus = nullptr; // the control that has the keyboard focus when the window is active
    UINT dpi = forms::standardDpi;
    bool destroying = false; // by the program, not by the user
};

} // namespace platform

namespace win32 {

// The program's window whose top-level handle this is, or null.
platform::LiveWindow *windowOf(HWND handle);
// Registers the class of the program's windows.
void registerWindowClass();
// Presses the window's focused command button for a key that presses it by the runtime's rule and
// not by the system's own (Enter): whether it did.
bool pressesFocusedButton(const platform::LiveWindow &window, const MSG &message);

} // namespace win32
