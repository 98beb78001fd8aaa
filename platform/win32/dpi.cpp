/*
 * Finds the density for a window and the outer size that gives it a wanted client area. Each
 * function looks up its per-density call once, keeps the result in a static, and falls back on the
 * older call when there is none.
 */
#include "dpi.h"

#include "forms/description.h"

namespace win32 {

namespace {

template<typename Function>
Function lookUp(const char *name)
{
    HMODULE user = GetModuleHandleW(L"user32.dll");
    if (user == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(user, name)));
}

using GetDpiForWindowFunction = UINT(WINAPI *)(HWND);
using AdjustForDpiFunction = BOOL(WINAPI *)(RECT *, DWORD, BOOL, DWORD, UINT);

} // namespace

UINT dpiOf(HWND window)
{
    static const auto forWindow = lookUp<GetDpiForWindowFunction>("GetDpiForWindow");
    if (forWindow != nullptr) {
        // The call answers 0 when it fails, as for an invalid window; the screen's density then
        // serves.
        if (const UINT dpi = forWindow(window); dpi != 0)
            return dpi;
    }
    HDC screen = GetDC(nullptr);
    const int dpi = screen != nullptr ? GetDeviceCaps(screen, LOGPIXELSX) : forms::standardDpi;
    if (screen != nullptr)
        ReleaseDC(nullptr, screen);
    return dpi > 0 ? UINT(dpi) : forms::standardDpi;
}

SIZE frameFor(HWND window, int clientWidth, int clientHeight, bool hasMenu, UINT dpi)
{
    static const auto adjustForDpi = lookUp<AdjustForDpiFunction>("AdjustWindowRectExForDpi");
    // The adjustment grows this rectangle outwards, so left and top can turn negative: 200 wide
    // with borders of 8 runs from -8 to 208, which makes 216.
    RECT rect = {0, 0, clientWidth, clientHeight};
    const auto style = DWORD(GetWindowLongPtrW(window, GWL_STYLE));
    const auto extended = DWORD(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if (adjustForDpi != nullptr)
        adjustForDpi(&rect, style, hasMenu, extended, dpi);
    else
        AdjustWindowRectEx(&rect, style, hasMenu, extended);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

} // namespace win32
