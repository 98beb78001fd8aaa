// The runtime's texts are UTF-8; Windows takes UTF-16.
#pragma once

#include <string>
#include <string_view>

namespace win32 {

std::wstring widen(std::string_view utf8);
std::string narrow(std::wstring_view utf16);

// Ends the program with a run-time error naming the call into the system that failed and the
// system's reason, when `succeeded` is false.
void check(bool succeeded, std::string_view call);

} // namespace win32
