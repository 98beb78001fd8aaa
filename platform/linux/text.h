// The runtime's texts are UTF-8.
#pragma once

#include <QString>

#include <string_view>

namespace qt {

inline QString from(std::string_view utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

} // namespace qt
