// What crosses between the program and the page's script. The program hands the page records with
// named fields, as JSON; the page tells the program of events with numbers, which the build writes
// into the page's script from the enumerations here and in the runtime (constants.cpp), so that
// neither side keeps a copy of the other's numbers.
#pragma once

#include <string>
#include <string_view>

namespace web {

// What the page tells the program of.
enum class PageEvent {
    Click, // the user clicked a control
    MenuItem, // the user chose a menu item, by menu or by shortcut
    Closed, // the user closed a window, which the page has destroyed
    PictureFailed, // the picture of a control could not be had
};

// A JSON object, made a field at a time.
class Record
{
public:
    Record &text(std::string_view name, std::string_view value);
    Record &number(std::string_view name, int value);
    Record &flag(std::string_view name, bool value);
    Record &record(std::string_view name, const Record &value);
    // The object, closed.
    std::string done() const;

private:
    void key(std::string_view name);
    std::string json = "{";
};

} // namespace web
