// Lists the faces that the page carries, then every text that the program shows in the page, one
// JSON object a line, each with the face that it is drawn in: a shipped family and a weight for a
// control's caption, as its description sets it, or else where the text is shown in the page's own
// look ("title" for title bars, "menu", "box"), which fervolino.css gives a face. The build keeps
// just these characters in each face (fonts.py), so that a changed caption cannot lose a glyph. A
// run-time error's box names whatever failed, so it is drawn in the system's own face, which has
// every character: none of the page's carries its text.
#include "forms/program.h"
#include "platform/web/boundary.h"
#include "platform/web/fonts.h"

#include <cstdio>
#include <string>

namespace {

void print(const web::Record &line)
{
    std::fputs((line.done() + "\n").c_str(), stdout);
}

void shownIn(std::string_view where, std::string_view text)
{
    if (!text.empty())
        print(web::Record().text("where", where).text("text", text));
}

void shownIn(const forms::Font &font, std::string_view text)
{
    if (!text.empty())
        print(web::Record()
                      .text("family", web::shippedFamily(font.face, forms::linkedProgram().faces))
                      .number("weight", font.weight)
                      .text("text", text));
}

} // namespace

int main()
{
    for (const web::ShippedFont &font : web::shippedFonts)
        print(web::Record().record("face", web::Record()
                                                   .text("file", font.file)
                                                   .text("family", font.family)
                                                   .number("weight", font.weight)
                                                   .text("standsFor", font.standsFor)));
    // A caption's access key mark is among a menu's characters: the page draws it as a line
    // under its key instead, and carries one glyph too many.
    forms::forEachText(forms::linkedProgram(),
                       [](forms::ShownIn where, const forms::Font &font, std::string_view text) {
                           switch (where) {
                           case forms::ShownIn::Title:
                               return shownIn("title", text);
                           case forms::ShownIn::Menu:
                               return shownIn("menu", text);
                           case forms::ShownIn::Box:
                               return shownIn("box", text);
                           case forms::ShownIn::Control:
                               return shownIn(font, text);
                           }
                       });
    return 0;
}
