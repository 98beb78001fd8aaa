// Message boxes on Win32.
#include "forms/platform.h"
#include "text.h"

#include <windows.h>

namespace platform {

namespace {

void box(std::string_view title, std::string_view text, UINT icon)
{
    // Without an owner, a task-modal box disables every top-level window of the program until
    // it is dismissed.
    const int answer = MessageBoxW(nullptr, win32::widen(text).c_str(), win32::widen(title).c_str(),
                                   MB_OK | icon | MB_TASKMODAL | MB_SETFOREGROUND);
    win32::check(answer != 0, "MessageBoxW");
}

} // namespace

// A task-modal box disables the program's windows by itself.
void takeInput(bool) { }

void messageBox(std::string_view title, std::string_view prompt)
{
    box(title, prompt, 0);
}

void errorBox(std::string_view title, std::string_view text)
{
    // A box that fails here has nothing left to report to.
    MessageBoxW(nullptr, win32::widen(text).c_str(), win32::widen(title).c_str(),
                MB_OK | MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
}

} // namespace platform
