/*
 * Writes a JSON object as text, piece by piece, into one string that starts as an open brace: a
 * field method appends its key, then its value, and returns the record so that calls chain. The
 * closing brace goes only on the copy that done() returns, so a record can still be extended after
 * it was read or nested in another.
 */
#include "boundary.h"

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
            // By hand: the page's program carries no printf.
            constexpr char hex[] = "0123456789abcdef";
            out += "\\u00";
            out += hex[static_cast<unsigned char>(c) >> 4];
            out += hex[static_cast<unsigned char>(c) & 15];
        } else {
            // Bytes from 0x80 up also land here, so UTF-8 text passes through unescaped.
            out += c;
        }
    }
    out += '"';
}

} // namespace

void Record::key(std::string_view name)
{
    // A size of 1 is the open brace alone, so the first field gets no comma before it.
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

Record &Record::number(std::string_view name, int value)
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
