/*
 * Carries calls from C++ into the page's script and composes the JSON that some of them take. Each
 * function of `page` passes its strings as pointer and byte length, and its flags as ints, to a
 * script stub that turns them back; the stubs that take a record also parse it. Record grows one
 * string from its opening brace, and done() gives a closed copy. The stubs for loaded fonts, boxes
 * and the halt are asynchronous: they suspend the C++ caller until their promise settles.
 */
#include "boundary.h"

#include <emscripten.h>

// clang-format off
EM_JS(void, fervolino_identity, (const char *record, int length), {
    Fervolino.identity(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(int, fervolino_has, (const char *name, int nameLength), {
    return Fervolino.has(UTF8ToString(name, nameLength)) ? 1 : 0;
});
EM_JS(void, fervolino_font, (const char *family, int familyLength, int weight), {
    Fervolino.font(UTF8ToString(family, familyLength), weight);
});
EM_ASYNC_JS(void, fervolino_fonts_loaded, (), { await Fervolino.fontsLoaded(); });
EM_JS(double, fervolino_measure, (const char *text, int textLength, const char *family,
                                 int familyLength, int pixels, int weight), {
    return Fervolino.measure(UTF8ToString(text, textLength), UTF8ToString(family, familyLength),
                             pixels, weight);
});

EM_JS(void, fervolino_build, (const char *record, int length), {
    Fervolino.build(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(void, fervolino_control, (const char *record, int length), {
    Fervolino.control(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(void, fervolino_menu, (const char *record, int length), {
    Fervolino.menu(JSON.parse(UTF8ToString(record, length)));
});
EM_JS(void, fervolino_present, (int which), { Fervolino.present(which); });
EM_JS(void, fervolino_visible, (int which, int index, int visible), {
    Fervolino.visible(which, index, visible != 0);
});
EM_JS(int, fervolino_focused, (int which), { return Fervolino.focused(which); });
EM_JS(void, fervolino_focus, (int which, int index), { Fervolino.focus(which, index); });
EM_JS(void, fervolino_destroy, (int which), { Fervolino.destroy(which); });

EM_ASYNC_JS(void, fervolino_box, (const char *title, int titleLength, const char *text,
                                  int textLength, int error), {
    await Fervolino.box(UTF8ToString(title, titleLength), UTF8ToString(text, textLength),
                        error != 0);
});
EM_JS(void, fervolino_take_input, (int taken), { Fervolino.takeInput(taken != 0); });

EM_JS(void, fervolino_ended, (int status), { Fervolino.ended(status); });
// Waits for ever: what called it never goes on, and nothing is thrown through the page.
EM_ASYNC_JS(void, fervolino_halt, (), { await new Promise(function () {}); });
// clang-format on

namespace {

// A view need not end in a NUL, so each string crosses with its length, counted in bytes and not
// in characters: "é" in UTF-8 counts 2. The size has to fit an int.
int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

} // namespace

namespace page {

void identity(std::string_view record)
{
    fervolino_identity(record.data(), length(record));
}

bool has(std::string_view picture)
{
    return fervolino_has(picture.data(), length(picture)) != 0;
}

void font(std::string_view family, int weight)
{
    fervolino_font(family.data(), length(family), weight);
}

void fontsLoaded()
{
    fervolino_fonts_loaded();
}

double measure(std::string_view text, std::string_view family, int pixels, int weight)
{
    return fervolino_measure(text.data(), length(text), family.data(), length(family), pixels,
                             weight);
}

void build(std::string_view record)
{
    fervolino_build(record.data(), length(record));
}

void control(std::string_view record)
{
    fervolino_control(record.data(), length(record));
}

void menu(std::string_view record)
{
    fervolino_menu(record.data(), length(record));
}

void present(int which)
{
    fervolino_present(which);
}

void setVisible(int which, int index, bool visible)
{
    fervolino_visible(which, index, visible ? 1 : 0);
}

int focused(int which)
{
    return fervolino_focused(which);
}

void focus(int which, int index)
{
    fervolino_focus(which, index);
}

void destroy(int which)
{
    fervolino_destroy(which);
}

void box(std::string_view title, std::string_view text, bool error)
{
    fervolino_box(title.data(), length(title), text.data(), length(text), error ? 1 : 0);
}

void takeInput(bool taken)
{
    fervolino_take_input(taken ? 1 : 0);
}

void ended(int status)
{
    fervolino_ended(status);
}

void halt()
{
    fervolino_halt();
    // The stub awaits a promise that nothing resolves, which the compiler cannot see. This tells
    // it that control does not come back, as [[noreturn]] requires.
    __builtin_unreachable();
}

} // namespace page

namespace web {

namespace {

// Appends the text as a JSON string. Bytes from 0x80 up pass through unchanged, which keeps UTF-8
// sequences whole; without the cast to unsigned they would be negative where char is signed, and
// be taken for control characters.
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
            out += c;
        }
    }
    out += '"';
}

} // namespace

void Record::key(std::string_view name)
{
    // A record without fields is just "{", of size 1; anything longer already holds a field and
    // needs a comma first.
    if (json.size() > 1)
        json += ',';
    quote(json, name);
    json += ':';
}

// The setters return the record itself so that calls chain. On a temporary, done() has to come
// within the same expression, since the reference dies with it.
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
    // Nests a closed copy, so fields added to the value later do not show here.
    json += value.done();
    return *this;
}

// Closes a copy and leaves json open, so more fields can follow. A record without fields gives {}.
std::string Record::done() const
{
    return json + "}";
}

} // namespace web
