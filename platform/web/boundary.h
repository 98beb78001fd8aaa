// What crosses between the program and the page's script. The program calls the page's script
// (Fervolino, bridge.js) by the functions of `page` below, and hands it records with named fields,
// as JSON; the page tells the program of events with numbers, which the build
// writes into the page's script from the enumerations here and in the runtime (constants.cpp), so
// that neither side keeps a copy of the other's numbers.
#pragma once

#include <string>
#include <string_view>

// Every call from the program into the page, by concern: each a function of the page's script,
// defined in boundary.cpp.
namespace page {

// Who the program is, and what its windows need before they are built: its pictures, and the faces
// that the page carries, which the windows wait for, since their labels are laid out in them.
void identity(std::string_view record);
bool has(std::string_view picture);
void font(std::string_view family, int weight);
void fontsLoaded();
// The width of a piece of text in one of the faces that the page carries, in pixels.
double measure(std::string_view text, std::string_view family, int pixels, int weight);

// Windows, their controls and their menus, by records; the keyboard focus in them.
void build(std::string_view record);
void control(std::string_view record);
void menu(std::string_view record);
void present(int which);
void setVisible(int which, int index, bool visible);
int focused(int which);
void focus(int which, int index);
void destroy(int which);

// Boxes, which hold up the handler until they are dismissed, and whether the windows take input.
void box(std::string_view title, std::string_view text, bool error);
void takeInput(bool taken);

// The end of the program: what the page then says, and a wait that never ends, in which what
// called it stays.
void ended(int status);
[[noreturn]] void halt();

} // namespace page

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
