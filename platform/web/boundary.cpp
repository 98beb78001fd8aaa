#include "boundary.h"

#include <cstdio>

namespace web {

namespace {

void quote(std::string &out, std::string_view text)
{
    out += '"';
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
    out += '"';
}

} // namespace

void Record::key(std::string_view name)
{
    if (json.size() > 1)
        json += ',';
    quote(json, name);
    json += ':';
}

Record &Record::text(std::string_view name, std::string_view value)
{
    key(name);
    quote(json, value);
    return *this;
}

Record &Record::number(std::string_view name, long long value)
{
    key(name);
    json += std::to_string(value);
    return *this;
}

Record &Record::flag(std::string_view name, bool value)
{
    key(name);
    json += value ? "true" : "false";
    return *this;
}

Record &Record::record(std::string_view name, const Record &value)
{
    key(name);
    json += value.done();
    return *this;
}

std::string Record::done() const
{
    return json + "}";
}

} // namespace web
