// The benchmark's baseline on Windows: the least Win32 program that looks like the main window, a
// window of the same size with a menu bar, a label and a button.
#include <windows.h>

namespace {

// Posting the quit message when the window is destroyed is what makes GetMessageW return 0 and
// ends the loop in main. Menu choices and button clicks fall through to the default procedure and
// do nothing.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main()
{
    WNDCLASSW windowClass {};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    // A system colour used as a class brush must be passed as its index plus one.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = L"Baseline";
    RegisterClassW(&windowClass);

    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    AppendMenuW(file, MF_STRING, 1, L"E&xit");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
    HMENU help = CreatePopupMenu();
    AppendMenuW(help, MF_STRING, 2, L"&Help");
    AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(help), L"Ajuda");

    // The wanted client area. AdjustWindowRect grows it outwards by the borders, caption and one
    // menu row, which makes left and top negative, so the outer size is taken as differences.
    RECT frame = {0, 0, 444, 406};
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, TRUE);
    HWND window = CreateWindowW(L"Baseline", L"Baseline", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, bar, windowClass.hInstance, nullptr);
    CreateWindowW(L"STATIC", L"Clique no botão abaixo", WS_CHILD | WS_VISIBLE | SS_CENTER, 24, 16,
                  393, 57, window, nullptr, windowClass.hInstance, nullptr);
    CreateWindowW(L"BUTTON", L"Ver Foto", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 24, 88, 81, 33,
                  window, nullptr, windowClass.hInstance, nullptr);
    ShowWindow(window, SW_SHOW);

    MSG message;
    // GetMessageW returns 0 for the quit message and -1 on failure, so testing for more than zero
    // stops the loop on both.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return 0;
}
