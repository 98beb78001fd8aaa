#include "pictures.h"

#include "forms/program.h"
#include "resources.h"
#include "text.h"

#include <cstring>
#include <string>

namespace win32 {

namespace {

// A resource's bytes, which live as long as the program.
std::string_view resourceBytes(std::string_view name)
{
    const std::wstring wide = widen(name);
    HRSRC found = FindResourceW(nullptr, wide.c_str(), RT_RCDATA);
    if (found == nullptr)
        return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    const void *bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr)
        return {};
    return {static_cast<const char *>(bytes), SizeofResource(nullptr, found)};
}

constexpr double himetricPerInch = 2540;

// The system's picture decoder lives in OLE, which the main window does without: its libraries
// are loaded with the first picture, so that the program starts as fast as a plain window.
struct Ole
{
    decltype(&CoInitializeEx) initialize = nullptr;
    decltype(&CreateStreamOnHGlobal) createStream = nullptr;
    decltype(&OleLoadPicture) loadPicture = nullptr;
};

template<typename Function>
Function lookUp(HMODULE library, const char *name)
{
    if (library == nullptr)
        return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

const Ole &ole()
{
    static const Ole loaded = [] {
        HMODULE com = LoadLibraryW(L"ole32.dll");
        HMODULE automation = LoadLibraryW(L"oleaut32.dll");
        check(com != nullptr && automation != nullptr, "LoadLibraryW for the picture decoder");
        Ole functions {lookUp<decltype(&CoInitializeEx)>(com, "CoInitializeEx"),
                       lookUp<decltype(&CreateStreamOnHGlobal)>(com, "CreateStreamOnHGlobal"),
                       lookUp<decltype(&OleLoadPicture)>(automation, "OleLoadPicture")};
        check(functions.initialize != nullptr && functions.createStream != nullptr
                      && functions.loadPicture != nullptr,
              "GetProcAddress for the picture decoder");
        check(SUCCEEDED(functions.initialize(nullptr, COINIT_APARTMENTTHREADED)), "CoInitializeEx");
        return functions;
    }();
    return loaded;
}

} // namespace

bool hasPicture(std::string_view name)
{
    return !resourceBytes(name).empty();
}

IPicture *loadPicture(std::string_view name)
{
    const Ole &decoder = ole();
    const std::string_view bytes = resourceBytes(name);
    // OleLoadPicture reads from a stream, which takes a movable global copy of the bytes.
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    check(copy != nullptr, "GlobalAlloc");
    std::memcpy(GlobalLock(copy), bytes.data(), bytes.size());
    GlobalUnlock(copy);
    IStream *stream = nullptr;
    if (FAILED(decoder.createStream(copy, TRUE, &stream))) {
        GlobalFree(copy);
        forms::runtimeError("CreateStreamOnHGlobal failed for picture " + std::string(name));
    }
    IPicture *picture = nullptr;
    const HRESULT result = decoder.loadPicture(stream, LONG(bytes.size()), FALSE, IID_IPicture,
                                               reinterpret_cast<void **>(&picture));
    stream->Release();
    if (FAILED(result) || picture == nullptr)
        forms::runtimeError("cannot decode picture " + std::string(name));
    return picture;
}

SIZE naturalSize(IPicture *picture)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    return {LONG(width * forms::standardDpi / himetricPerInch + 0.5),
            LONG(height * forms::standardDpi / himetricPerInch + 0.5)};
}

void render(IPicture *picture, HDC dc, const RECT &target)
{
    OLE_XSIZE_HIMETRIC width = 0;
    OLE_YSIZE_HIMETRIC height = 0;
    picture->get_Width(&width);
    picture->get_Height(&height);
    // The source rectangle is in HIMETRIC units, which count upwards: start at the bottom edge
    // and go up by the height.
    picture->Render(dc, target.left, target.top, target.right - target.left,
                    target.bottom - target.top, 0, height, width, -height, nullptr);
}

HICON loadIcon(int size)
{
    auto *icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr),
                                               MAKEINTRESOURCEW(FERVOLINO_ICON), IMAGE_ICON, size,
                                               size, 0));
    check(icon != nullptr, "LoadImageW for the application icon");
    return icon;
}

} // namespace win32
