// What a screen reader reads of the program on Windows, through Microsoft Active Accessibility: for
// each of the program's top-level windows that shows (its own windows and its message boxes), the
// window's client object, then each child window's: name, role, state and place on the screen.
// Prints one line of JSON on standard output. Usage: reader.exe
#include <windows.h>

#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Taken from the import libraries, IID_IAccessible resolves to the address of a jump thunk under
// mingw-w64, so it is defined here.
constexpr GUID accessibleId
        = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

std::string utf8(const wchar_t *text, int length = -1)
{
    if (text == nullptr)
        return {};
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? std::size_t(size) : 0, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
    if (length < 0 && !out.empty())
        out.pop_back(); // the terminating zero
    return out;
}

std::string quoted(const std::string &text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(c));
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string className(HWND window)
{
    wchar_t name[64] = {};
    GetClassNameW(window, name, 64);
    return utf8(name);
}

// One object, as JSON: what the reader learns of a window's client object. Whatever the object does
// not answer is left out.
std::string describe(HWND window)
{
    IAccessible *object = nullptr;
    if (FAILED(AccessibleObjectFromWindow(window, DWORD(OBJID_CLIENT), accessibleId,
                                          reinterpret_cast<void **>(&object)))
        || object == nullptr)
        return "{\"class\": " + quoted(className(window)) + "}";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    std::string json = "{\"class\": " + quoted(className(window));
    BSTR name = nullptr;
    if (SUCCEEDED(object->get_accName(self, &name)) && name != nullptr) {
        json += ", \"name\": " + quoted(utf8(name, int(SysStringLen(name))));
        SysFreeString(name);
    }
    VARIANT role;
    VariantInit(&role);
    if (SUCCEEDED(object->get_accRole(self, &role)) && role.vt == VT_I4) {
        wchar_t text[64] = {};
        GetRoleTextW(DWORD(role.lVal), text, 64);
        json += ", \"role\": " + quoted(utf8(text));
    }
    VARIANT state;
    VariantInit(&state);
    if (SUCCEEDED(object->get_accState(self, &state)) && state.vt == VT_I4)
        json += ", \"state\": " + std::to_string(state.lVal);
    long left = 0, top = 0, width = 0, height = 0;
    if (SUCCEEDED(object->accLocation(&left, &top, &width, &height, self)))
        json += ", \"place\": [" + std::to_string(left) + ", " + std::to_string(top) + ", "
                + std::to_string(width) + ", " + std::to_string(height) + "]";
    object->Release();
    return json + "}";
}

BOOL CALLBACK addChild(HWND child, LPARAM found)
{
    reinterpret_cast<std::vector<HWND> *>(found)->push_back(child);
    return TRUE;
}

// The program's windows: those of its own class, and the system's dialogs that are its boxes.
BOOL CALLBACK addWindow(HWND window, LPARAM found)
{
    const std::string kind = className(window);
    if (IsWindowVisible(window) && (kind == "Fervolino.Form" || kind == "#32770"))
        reinterpret_cast<std::vector<HWND> *>(found)->push_back(window);
    return TRUE;
}

} // namespace

int main()
{
    CoInitialize(nullptr);
    std::vector<HWND> windows;
    EnumWindows(addWindow, LPARAM(&windows));
    std::string json = "[";
    for (HWND window : windows) {
        if (json.size() > 1)
            json += ", ";
        std::string entry = describe(window);
        entry.pop_back();
        entry += ", \"foreground\": ";
        entry += GetForegroundWindow() == window ? "true" : "false";
        entry += ", \"children\": [";
        std::vector<HWND> children;
        EnumChildWindows(window, addChild, LPARAM(&children));
        for (std::size_t i = 0; i < children.size(); ++i)
            entry += (i > 0 ? ", " : "") + describe(children[i]);
        json += entry + "]}";
    }
    json += "]\n";
    std::fwrite(json.data(), 1, json.size(), stdout);
    std::fflush(stdout);
    CoUninitialize();
    return 0;
}
