/*
 * Converts text between UTF-8 and UTF-16 in two passes, one to measure and one to fill, and turns
 * a failed system call into a run-time error whose reason goes through the same conversion.
 */
#include "text.h"

#include "forms/program.h"

#include <windows.h>

namespace win32 {

std::wstring widen(std::string_view utf8)
{
    if (utf8.empty())
        return {};
    // The input length is explicit, so the count includes no terminating null: "é" is two bytes in
    // and one unit out.
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), wide.data(), length);
    return wide;
}

std::string narrow(std::wstring_view utf16)
{
    if (utf16.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string utf8(std::size_t(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, utf16.data(), int(utf16.size()), utf8.data(), length, nullptr,
                        nullptr);
    return utf8;
}

void check(bool succeeded, std::string_view call)
{
    if (succeeded)
        return;
    // Read first, since a later system call may overwrite it.
    const DWORD error = GetLastError();
    wchar_t *reason = nullptr;
    // The system allocates the buffer and stores its address in `reason`, hence the cast and the
    // LocalFree below.
    FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM
                           | FORMAT_MESSAGE_IGNORE_INSERTS,
                   nullptr, error, 0, reinterpret_cast<wchar_t *>(&reason), 0, nullptr);
    std::string text = std::string(call) + " failed";
    if (reason != nullptr) {
        std::wstring_view said(reason);
        // "Access is denied.\r\n" becomes "Access is denied".
        while (!said.empty()
               && (said.back() == L'\n' || said.back() == L'\r' || said.back() == L'.'))
            said.remove_suffix(1);
        text += ": " + narrow(said);
        LocalFree(reason);
    } else {
        text += " (error " + std::to_string(error) + ")";
    }
    forms::runtimeError(text);
}

} // namespace win32
