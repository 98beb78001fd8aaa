// Windows and their controls on USER32 and GDI32.
#include "window.h"

#include "dpi.h"
#include "fonts.h"
#include "pictures.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace win32 {

namespace {

constexpr wchar_t windowClass[] = L"Fervolino.Form";
constexpr wchar_t windowProperty[] = L"Fervolino.Window";
// Control identifiers start above those that dialog navigation sends (IDOK, IDCANCEL).
constexpr int firstControlId = 100;
constexpr int firstMenuId = 1000;

bool hasMenu(const platform::LiveWindow &window)
{
    return !window.description.menu.empty();
}

void setIcons(platform::LiveWindow &window)
{
    for (HICON &icon : window.icons)
        if (icon != nullptr)
            DestroyIcon(icon);
    window.icons[0] = loadIcon(window.layout.largeIcon);
    window.icons[1] = loadIcon(window.layout.smallIcon);
    SendMessageW(window.handle, WM_SETICON, ICON_BIG, LPARAM(window.icons[0]));
    SendMessageW(window.handle, WM_SETICON, ICON_SMALL, LPARAM(window.icons[1]));
}

RECT placeOf(const platform::LiveWindow &window, std::size_t index)
{
    const forms::Rect &place = window.layout.controls[index].place;
    return {place.left, place.top, place.left + place.width, place.top + place.height};
}

// The window's font of this size; controls of one font share it.
HFONT fontFor(platform::LiveWindow &window, const forms::PixelFont &font)
{
    for (const auto &[made, handle] : window.ownedFonts)
        if (made == font)
            return handle;
    window.ownedFonts.emplace_back(font, createFont(font));
    return window.ownedFonts.back().second;
}

// The width of a piece of text in the font selected into a device context.
int textWidth(HDC dc, std::wstring_view piece)
{
    SIZE size {};
    GetTextExtentPoint32W(dc, piece.data(), int(piece.size()), &size);
    return int(size.cx);
}

// Lays the window out at its present density, its fonts made anew for it, and each label's lines
// measured in its font: what the window draws, line by line. The system's own static text, when it
// wraps, counts the blanks left at the end of a line when it centres the line; a label here drops
// them, as everywhere else.
void resolveLayout(platform::LiveWindow &window)
{
    for (const auto &owned : window.ownedFonts)
        DeleteObject(owned.second);
    window.ownedFonts.clear();
    HDC dc = GetDC(window.handle);
    const HGDIOBJ previous = GetCurrentObject(dc, OBJ_FONT);
    const auto measure = [&](std::string_view piece, const forms::PixelFont &font) {
        SelectObject(dc, fontFor(window, font));
        return double(textWidth(dc, widen(piece)));
    };
    window.layout = forms::layOut(window.description, window.dpi, measure, forms::defaultFont());
    SelectObject(dc, previous);
    ReleaseDC(window.handle, dc);
    const auto &controls = window.description.controls;
    window.fonts.assign(controls.size(), nullptr);
    window.lines.assign(controls.size(), {});
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const forms::PlacedControl &placed = window.layout.controls[i];
        if (controls[i].kind == forms::Kind::CommandButton
            || controls[i].kind == forms::Kind::Label)
            window.fonts[i] = fontFor(window, placed.font);
        window.lines[i] = widen(placed.lines);
    }
}

// Sizes the window for its client area at its density, at the window manager's place or at one
// given.
void sizeFrame(platform::LiveWindow &window, const POINT *topLeft = nullptr)
{
    const UINT dpi = window.dpi;
    const SIZE frame = frameFor(window.handle, window.layout.clientWidth,
                                window.layout.clientHeight, hasMenu(window), dpi);
    const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (topLeft == nullptr ? SWP_NOMOVE : 0);
    check(SetWindowPos(window.handle, nullptr, topLeft != nullptr ? topLeft->x : 0,
                       topLeft != nullptr ? topLeft->y : 0, frame.cx, frame.cy, flags),
          "SetWindowPos");
    setIcons(window);
}

// Lays the window out again at a new density: its size, its fonts and every control's place.
void layOutAgain(platform::LiveWindow &window, const POINT &topLeft)
{
    resolveLayout(window);
    const auto &controls = window.description.controls;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (window.controls[i] == nullptr)
            continue;
        const RECT place = placeOf(window, i);
        check(MoveWindow(window.controls[i], place.left, place.top, place.right - place.left,
                         place.bottom - place.top, TRUE),
              "MoveWindow");
        if (window.fonts[i] != nullptr)
            SendMessageW(window.controls[i], WM_SETFONT, WPARAM(window.fonts[i]), TRUE);
    }
    sizeFrame(window, &topLeft);
}

// Creates the system's window of a control, showing, in its place among its siblings. A control
// that starts hidden gets its window only when it is first shown: under Wine each child window
// costs more than half a millisecond, and the main window starts with 23 of its 25 controls hidden.
HWND realize(platform::LiveWindow &window, std::size_t index)
{
    if (window.controls[index] != nullptr)
        return window.controls[index];
    const forms::Control &control = window.description.controls[index];
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE;
    const wchar_t *kind = L"STATIC";
    std::wstring text = widen(control.caption);
    switch (control.kind) {
    case forms::Kind::CommandButton:
        kind = L"BUTTON";
        style |= BS_PUSHBUTTON | WS_TABSTOP;
        break;
    case forms::Kind::Label:
        // Drawn by the window, line by line as labels wrap their words; its text, what a screen
        // reader reads, is its caption.
        style |= SS_OWNERDRAW | SS_NOPREFIX;
        break;
    case forms::Kind::PictureBox:
    case forms::Kind::Image:
        // Drawn by the window; its text is what a screen reader says of it.
        style |= SS_OWNERDRAW;
        text = widen(control.style.description);
        window.pictures[index] = loadPicture(control.style.picture);
        break;
    }
    const RECT place = placeOf(window, index);
    HWND handle = CreateWindowExW(0, kind, text.c_str(), style, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, window.handle,
                                  reinterpret_cast<HMENU>(firstControlId + INT_PTR(index)),
                                  GetModuleHandleW(nullptr), nullptr);
    check(handle != nullptr, "CreateWindowExW for control " + std::string(control.name));
    window.controls[index] = handle;
    if (window.fonts[index] != nullptr)
        SendMessageW(handle, WM_SETFONT, WPARAM(window.fonts[index]), FALSE);
    // A new child goes to the bottom of its siblings. One that has siblings with windows below it
    // in the order moves up, to just behind the nearest control before it that has a window, or
    // to the top.
    const auto at = std::find(window.order.begin(), window.order.end(), index);
    const auto hasWindow = [&](std::size_t i) { return window.controls[i] != nullptr; };
    if (std::any_of(std::next(at), window.order.end(), hasWindow)) {
        HWND above = HWND_TOP;
        for (auto before = window.order.begin(); before != at; ++before)
            if (hasWindow(*before))
                above = window.controls[*before];
        SetWindowPos(handle, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    return handle;
}

HMENU createMenu(platform::LiveWindow &window)
{
    HMENU bar = CreateMenu();
    check(bar != nullptr, "CreateMenu");
    HMENU popup = nullptr;
    std::vector<ACCEL> accelerators;
    const auto &menu = window.description.menu;
    for (std::size_t i = 0; i < menu.size(); ++i) {
        const forms::MenuEntry &entry = menu[i];
        if (entry.kind == forms::Menu::Title) {
            popup = CreatePopupMenu();
            check(popup != nullptr, "CreatePopupMenu");
            check(AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                              widen(entry.caption).c_str()),
                  "AppendMenuW");
            continue;
        }
        std::wstring caption = widen(entry.caption);
        const auto id = WORD(firstMenuId + i);
        if (const forms::Shortcut shortcut = forms::shortcutOf(entry.shortcut)) {
            caption += L"\t" + widen(entry.shortcut);
            accelerators.push_back({FVIRTKEY | FCONTROL, WORD(shortcut.letter), id});
        }
        check(AppendMenuW(popup, MF_STRING, id, caption.c_str()), "AppendMenuW");
    }
    if (!accelerators.empty()) {
        window.accelerators
                = CreateAcceleratorTableW(accelerators.data(), int(accelerators.size()));
        check(window.accelerators != nullptr, "CreateAcceleratorTableW");
    }
    return bar;
}

void drawLabel(const platform::LiveWindow &window, std::size_t index, const DRAWITEMSTRUCT &item)
{
    const forms::Control &control = window.description.controls[index];
    const std::wstring &text = window.lines[index];
    HGDIOBJ previous = SelectObject(item.hDC, window.fonts[index]);
    SetTextColor(item.hDC, control.style.fore != forms::DefaultColour
                                   ? COLORREF(control.style.fore)
                                   : GetSysColor(COLOR_WINDOWTEXT));
    SetBkMode(item.hDC, TRANSPARENT);
    const int width = item.rcItem.right - item.rcItem.left;
    TEXTMETRICW metrics {};
    GetTextMetricsW(item.hDC, &metrics);
    int top = item.rcItem.top;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(L'\n', start), text.size());
        const std::wstring_view shown = std::wstring_view(text).substr(start, end - start);
        start = end + 1;
        const int left = control.style.align == forms::Align::Centre
                                 ? item.rcItem.left + (width - textWidth(item.hDC, shown)) / 2
                                 : item.rcItem.left;
        ExtTextOutW(item.hDC, left, top, ETO_CLIPPED, &item.rcItem, shown.data(),
                    UINT(shown.size()), nullptr);
        top += metrics.tmHeight;
    }
    SelectObject(item.hDC, previous);
}

void draw(const platform::LiveWindow &window, const DRAWITEMSTRUCT &item)
{
    const auto index = std::size_t(item.CtlID - firstControlId);
    if (index >= window.description.controls.size())
        return;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    const forms::Control &control = window.description.controls[index];
    if (control.kind == forms::Kind::Label) {
        drawLabel(window, index, item);
        return;
    }
    if (window.pictures[index] == nullptr)
        return;
    RECT target = item.rcItem;
    if (const double scale = window.layout.controls[index].pictureScale; scale != 0) {
        const SIZE natural = naturalSize(window.pictures[index]);
        target.right = target.left + int(std::lround(natural.cx * scale));
        target.bottom = target.top + int(std::lround(natural.cy * scale));
    }
    const int saved = SaveDC(item.hDC);
    IntersectClipRect(item.hDC, item.rcItem.left, item.rcItem.top, item.rcItem.right,
                      item.rcItem.bottom);
    render(window.pictures[index], item.hDC, target);
    RestoreDC(item.hDC, saved);
}

LRESULT CALLBACK procedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        auto *window = static_cast<platform::LiveWindow *>(
                reinterpret_cast<CREATESTRUCTW *>(lParam)->lpCreateParams);
        window->handle = handle;
        SetPropW(handle, windowProperty, window);
    }
    auto *window = static_cast<platform::LiveWindow *>(GetPropW(handle, windowProperty));
    if (window == nullptr)
        return DefWindowProcW(handle, message, wParam, lParam);

    switch (message) {
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const auto &controls = window->description.controls;
        const auto &menu = window->description.menu;
        if (lParam != 0 && HIWORD(wParam) == BN_CLICKED && id >= firstControlId
            && std::size_t(id - firstControlId) < controls.size())
            forms::clicked(window->which, std::size_t(id - firstControlId));
        else if (lParam == 0 && id >= firstMenuId && std::size_t(id - firstMenuId) < menu.size())
            forms::chose(window->which, std::size_t(id - firstMenuId));
        return 0;
    }
    case WM_CTLCOLORSTATIC:
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    case WM_DRAWITEM:
        draw(*window, *reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
        return TRUE;
    case WM_ACTIVATE:
        // A window keeps its keyboard focus while another is active, and takes it back when it is
        // active again; one with no control to focus takes the focus itself.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            window->focus = focus != nullptr && IsChild(handle, focus) ? focus : nullptr;
        } else if (HIWORD(wParam) == 0) {
            SetFocus(window->focus != nullptr && IsWindowVisible(window->focus) ? window->focus
                                                                                : handle);
        }
        return 0;
    case WM_DPICHANGED: {
        window->dpi = HIWORD(wParam);
        const auto *suggested = reinterpret_cast<const RECT *>(lParam);
        layOutAgain(*window, {suggested->left, suggested->top});
        InvalidateRect(handle, nullptr, TRUE);
        return 0;
    }
    case WM_DESTROY:
        if (!window->destroying)
            forms::closed(window->which);
        return 0;
    case WM_NCDESTROY:
        RemovePropW(handle, windowProperty);
        window->handle = nullptr;
        delete window;
        return DefWindowProcW(handle, message, wParam, lParam);
    default:
        return DefWindowProcW(handle, message, wParam, lParam);
    }
}

} // namespace

platform::LiveWindow *windowOf(HWND handle)
{
    return handle != nullptr ? static_cast<platform::LiveWindow *>(GetPropW(handle, windowProperty))
                             : nullptr;
}

void registerWindowClass()
{
    WNDCLASSEXW description {};
    description.cbSize = sizeof description;
    description.lpfnWndProc = procedure;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    description.lpszClassName = windowClass;
    check(RegisterClassExW(&description) != 0, "RegisterClassExW");
}

bool pressesFocusedButton(const platform::LiveWindow &window, const MSG &message)
{
    const bool enterPresses
            = std::find(forms::pressingKeys.begin(), forms::pressingKeys.end(), forms::Key::Enter)
              != forms::pressingKeys.end();
    if (!enterPresses || message.message != WM_KEYDOWN || message.wParam != VK_RETURN)
        return false;
    const auto at = std::find(window.controls.begin(), window.controls.end(), GetFocus());
    if (GetFocus() == nullptr || at == window.controls.end())
        return false;
    const std::size_t index = std::size_t(at - window.controls.begin());
    if (window.description.controls[index].kind != forms::Kind::CommandButton)
        return false;
    SendMessageW(*at, BM_CLICK, 0, 0);
    return true;
}

} // namespace win32

namespace platform {

LiveWindow::LiveWindow(forms::Window which, const forms::WindowDescription &description)
    : which(which), description(description)
{ }

LiveWindow::~LiveWindow()
{
    for (IPicture *picture : pictures)
        if (picture != nullptr)
            picture->Release();
    for (const auto &owned : ownedFonts)
        DeleteObject(owned.second);
    for (HICON icon : icons)
        if (icon != nullptr)
            DestroyIcon(icon);
    if (accelerators != nullptr)
        DestroyAcceleratorTable(accelerators);
}

LiveWindow *build(forms::Window which, const forms::WindowDescription &description)
{
    auto *window = new LiveWindow(which, description);
    HMENU menu = description.menu.empty() ? nullptr : win32::createMenu(*window);
    // Built hidden at the window manager's default place; sized once its density is known.
    HWND handle = CreateWindowExW(0, win32::windowClass, win32::widen(description.caption).c_str(),
                                  WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, menu,
                                  GetModuleHandleW(nullptr), window);
    win32::check(handle != nullptr, "CreateWindowExW for window " + std::string(description.name));
    window->dpi = win32::dpiOf(handle);
    window->pictures.assign(description.controls.size(), nullptr);
    window->controls.assign(description.controls.size(), nullptr);
    // Keyboard focus moves through the controls in their order among siblings, which is also the
    // order in which they are drawn, top first.
    window->order = forms::stackingOrder(description);
    win32::resolveLayout(*window);
    // Created in their order among siblings, each goes below the one before.
    for (std::size_t i : window->order)
        if (description.controls[i].shown == forms::Shown::Visible)
            win32::realize(*window, i);
    win32::sizeFrame(*window);
    return window;
}

void present(LiveWindow &window)
{
    // Showing a hidden window activates it and brings it to the front; one that shows already is
    // only brought to the front.
    if (!IsWindowVisible(window.handle))
        ShowWindow(window.handle, SW_SHOW);
    else if (IsIconic(window.handle))
        ShowWindow(window.handle, SW_RESTORE);
    if (GetForegroundWindow() != window.handle) {
        BringWindowToTop(window.handle);
        SetForegroundWindow(window.handle);
    }
}

void setVisible(LiveWindow &window, std::size_t control, bool visible)
{
    HWND handle = window.controls.at(control);
    if (handle == nullptr && visible)
        win32::realize(window, control);
    else if (handle != nullptr)
        ShowWindow(handle, visible ? SW_SHOWNA : SW_HIDE);
}

std::optional<std::size_t> focusedControl(const LiveWindow &window)
{
    HWND focused = GetActiveWindow() == window.handle ? GetFocus() : window.focus;
    const auto at = std::find(window.controls.begin(), window.controls.end(), focused);
    if (focused == nullptr || at == window.controls.end())
        return std::nullopt;
    return std::size_t(at - window.controls.begin());
}

void focus(LiveWindow &window, std::size_t control)
{
    HWND handle = window.controls.at(control);
    if (handle == nullptr)
        return;
    window.focus = handle;
    if (GetActiveWindow() == window.handle)
        SetFocus(handle);
}

void destroy(LiveWindow &window)
{
    window.destroying = true;
    // The window's procedure frees it as its last message.
    DestroyWindow(window.handle);
}

} // namespace platform
