#include "fonts.h"

#include "carried.h"
#include "resources.h"
#include "text.h"

#include "forms/platform.h"

#include <map>
#include <string>

namespace win32 {

namespace {

int CALLBACK found(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM present)
{
    *reinterpret_cast<bool *>(present) = true;
    return 0;
}

bool installed(const std::wstring &face)
{
    LOGFONTW wanted {};
    wanted.lfCharSet = DEFAULT_CHARSET;
    face.copy(wanted.lfFaceName, LF_FACESIZE - 1);
    bool present = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, found, reinterpret_cast<LPARAM>(&present), 0);
    ReleaseDC(nullptr, screen);
    return present;
}

// The named face where the system has it, else the face that the exe carries in place of its
// stand-in, else its stand-in. A face that the exe carries is private to the process, so the
// system's list of faces never shows it: it is not looked for there.
const std::wstring &faceFor(std::string_view named)
{
    static std::map<std::string, std::wstring, std::less<>> chosen;
    if (auto known = chosen.find(named); known != chosen.end())
        return known->second;
    std::wstring face = widen(named);
    if (!installed(face)) {
        const auto faces = forms::faceStandIns();
        if (const CarriedFace *carried = carriedFor(named, faces)) {
            face = widen(carried->family);
        } else {
            for (const forms::FaceStandIn &candidate : faces)
                if (candidate.face == named)
                    face = widen(candidate.standIn);
        }
    }
    return chosen.emplace(std::string(named), face).first->second;
}

BOOL CALLBACK addFace(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR)
{
    HRSRC found = FindResourceW(module, name, type);
    HGLOBAL loaded = found != nullptr ? LoadResource(module, found) : nullptr;
    void *bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    check(bytes != nullptr, "LoadResource");
    DWORD faces = 0;
    check(AddFontMemResourceEx(bytes, SizeofResource(module, found), nullptr, &faces) != nullptr
                  && faces > 0,
          "AddFontMemResourceEx");
    return TRUE;
}

} // namespace

void addCarriedFaces()
{
    EnumResourceNamesW(nullptr, MAKEINTRESOURCEW(FERVOLINO_FACE), addFace, 0);
}

HFONT createFont(const forms::PixelFont &font)
{
    LOGFONTW description {};
    // A negative height is the em's, as a font's size in points gives it.
    description.lfHeight = -font.pixels;
    description.lfWeight = font.weight;
    description.lfCharSet = DEFAULT_CHARSET;
    description.lfQuality = CLEARTYPE_QUALITY;
    faceFor(font.face).copy(description.lfFaceName, LF_FACESIZE - 1);
    HFONT handle = CreateFontIndirectW(&description);
    check(handle != nullptr, "CreateFontIndirectW");
    return handle;
}

} // namespace win32
