// The Windows program: start, the message loop with the menu's shortcuts and keyboard navigation,
// and the end of the process.
#include "fonts.h"
#include "forms/platform.h"
#include "pictures.h"
#include "text.h"
#include "window.h"

#include <windows.h>

#include <cstdio>

namespace platform {

void start(int &, char **, const forms::Identity &) { }

void stop() { }

bool hasPicture(std::string_view name)
{
    return win32::hasPicture(name);
}

void prepare(const forms::Program &)
{
    static bool registered = false;
    if (!registered) {
        win32::registerWindowClass();
        win32::addCarriedFaces();
    }
    registered = true;
}

int run()
{
    MSG message;
    for (;;) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        win32::check(got != -1, "GetMessageW");
        if (got == 0)
            return int(message.wParam);
        HWND top = message.hwnd != nullptr ? GetAncestor(message.hwnd, GA_ROOT) : nullptr;
        if (LiveWindow *window = win32::windowOf(top)) {
            // The shortcuts work while their window is the active one, with the menu open or not;
            // Tab, Shift+Tab and Space move among and press the controls, and so does Enter, which
            // a dialog's handling would give to a default button instead.
            if (window->accelerators != nullptr
                && TranslateAcceleratorW(top, window->accelerators, &message))
                continue;
            if (win32::pressesFocusedButton(*window, message))
                continue;
            if (IsDialogMessageW(top, &message))
                continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void quit()
{
    PostQuitMessage(0);
}

void exit(int status)
{
    std::fflush(nullptr);
    ExitProcess(UINT(status));
}

} // namespace platform
