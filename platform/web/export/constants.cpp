// Writes the page's constants from the program's enumerations, as a module of the page's script
// (boundary.js): the kinds of control that the program builds, and the events that the page tells
// it of, each by its name in the C++. A tool of the build, run under node; built with
// -Werror=switch, so that an enumerator without a name here stops the build.
#include "forms/description.h"
#include "platform/web/boundary.h"

#include <cstdio>
#include <string>

namespace {

const char *nameOf(forms::Kind kind)
{
    switch (kind) {
    case forms::Kind::CommandButton:
        return "CommandButton";
    case forms::Kind::Label:
        return "Label";
    case forms::Kind::PictureBox:
        return "PictureBox";
    case forms::Kind::Image:
        return "Image";
    }
    return nullptr;
}

const char *nameOf(web::PageEvent event)
{
    switch (event) {
    case web::PageEvent::Click:
        return "Click";
    case web::PageEvent::MenuItem:
        return "MenuItem";
    case web::PageEvent::Closed:
        return "Closed";
    case web::PageEvent::PictureFailed:
        return "PictureFailed";
    }
    return nullptr;
}

// Every value of an enumeration whose values count up from 0, by name.
template<typename Enumeration>
std::string table()
{
    std::string out = "{";
    for (int value = 0; const char *name = nameOf(Enumeration(value)); ++value)
        out += std::string(value > 0 ? ", " : "") + name + ": " + std::to_string(value);
    return out + "}";
}

} // namespace

int main()
{
    std::printf("// Made by the build from the program's C++ (platform/web/export/constants.cpp).\n"
                "export const Kind = %s;\nexport const Event = %s;\n",
                table<forms::Kind>().c_str(), table<web::PageEvent>().c_str());
    return 0;
}
