// Form1, the main window: a headline over a grid of four columns and six rows, one photo button to
// a cell, of which only c1 shows at first; and the menu bar.
#pragma once

#include "forms/description.h"
#include "menu_commands.h"
#include "photo_buttons.h"

#include <algorithm>
#include <iterator>

namespace form1 {

using enum forms::Kind;
using forms::Align;
using forms::Shown;

// UTF-8 text kept in a named constant so that the wide row of the control table stays readable.
// The label's 5895 twips make 393 pixels at 96 dpi, and layOut() breaks the text between words to
// fit that width.
inline constexpr char headline[]
        = "Clique no botão abaixo para ver as fotos mais quentes que já foram feitas!!!!!";

// 8.25 points are 165 twips, so fontAt() gives 11 pixels at 96 dpi and 22 at 192.
inline constexpr forms::Font buttonFont = {"MS Sans Serif", 8.25, 400};
// 18 points are 360 twips, or 24 pixels at 96 dpi.
inline constexpr forms::Font headlineFont = {"Haettenschweiler", 18, 800};
// Red sits in the lowest byte of a colour: 0x000040C0 is red 192, green 64, blue 0. Written in the
// web's order it would come out blue.
inline constexpr forms::Style headlineStyle = {.fore = 0x000040C0, .align = Align::Centre};

// Columns at left 360, 1920, 3480 and 5040; rows at top 1320, 2160, 3000, 3840, 4680 and 5520.
// clang-format off
inline constexpr forms::Control controls[] = {
//   name      kind           caption     left   top  width height tab  shown           font          style
    {"c25",    CommandButton, "Ver foto", 3480, 3840, 1215,  495,  24, Shown::Hidden,  buttonFont},
    {"c18",    CommandButton, "Ver foto", 5040, 5520, 1215,  495,  22, Shown::Hidden,  buttonFont},
    {"c23",    CommandButton, "Ver foto", 3480, 5520, 1215,  495,  21, Shown::Hidden,  buttonFont},
    {"c14",    CommandButton, "Ver foto", 1920, 5520, 1215,  495,  20, Shown::Hidden,  buttonFont},
    {"c10",    CommandButton, "Ver foto",  360, 5520, 1215,  495,  19, Shown::Hidden,  buttonFont},
    {"c7",     CommandButton, "Ver foto", 5040, 4680, 1215,  495,  18, Shown::Hidden,  buttonFont},
    {"c3",     CommandButton, "Ver foto", 3480, 4680, 1215,  495,  17, Shown::Hidden,  buttonFont},
    {"c16",    CommandButton, "Ver foto", 1920, 4680, 1215,  495,  16, Shown::Hidden,  buttonFont},
    {"c6",     CommandButton, "Ver foto",  360, 4680, 1215,  495,  15, Shown::Hidden,  buttonFont},
    {"c5",     CommandButton, "Ver foto", 5040, 3840, 1215,  495,  14, Shown::Hidden,  buttonFont},
    {"c4",     CommandButton, "Ver foto", 1920, 3840, 1215,  495,  13, Shown::Hidden,  buttonFont},
    {"c20",    CommandButton, "Ver foto",  360, 3840, 1215,  495,  12, Shown::Hidden,  buttonFont},
    {"c8",     CommandButton, "Ver foto", 5040, 3000, 1215,  495,  11, Shown::Hidden,  buttonFont},
    {"c9",     CommandButton, "Ver foto", 3480, 3000, 1215,  495,  10, Shown::Hidden,  buttonFont},
    {"c2",     CommandButton, "Ver foto", 1920, 3000, 1215,  495,   9, Shown::Hidden,  buttonFont},
    {"c24",    CommandButton, "Ver foto",  360, 3000, 1215,  495,   8, Shown::Hidden,  buttonFont},
    {"c19",    CommandButton, "Ver foto", 5040, 2160, 1215,  495,   7, Shown::Hidden,  buttonFont},
    {"c13",    CommandButton, "Ver foto", 3480, 2160, 1215,  495,   6, Shown::Hidden,  buttonFont},
    {"c17",    CommandButton, "Ver foto", 1920, 2160, 1215,  495,   5, Shown::Hidden,  buttonFont},
    {"c21",    CommandButton, "Ver foto",  360, 2160, 1215,  495,   4, Shown::Hidden,  buttonFont},
    {"c12",    CommandButton, "Ver foto", 5040, 1320, 1215,  495,   3, Shown::Hidden,  buttonFont},
    {"c15",    CommandButton, "Ver foto", 3480, 1320, 1215,  495,   2, Shown::Hidden,  buttonFont},
    {"c22",    CommandButton, "Ver foto", 1920, 1320, 1215,  495,   1, Shown::Hidden,  buttonFont},
    {"c1",     CommandButton, "Ver Foto",  360, 1320, 1215,  495,   0, Shown::Visible, buttonFont},
    {"Label1", Label,         headline,    360,  240, 5895,  855,  23, Shown::Visible, headlineFont, headlineStyle},
};

// Order carries the structure: an item belongs to the nearest title above it, so ExitItem lands
// under File and the last two under Ajuda. The first entry must therefore be a title. An entry's
// index is what the backend reports when the user chooses it, and the & precedes the letter that
// picks it from the keyboard.
inline constexpr forms::MenuEntry menu[] = {
//   name         kind               caption   shortcut
    {"FileMenu",  forms::Menu::Title, "File",   ""},
    {"ExitItem",  forms::Menu::Item,  "E&xit",  "Ctrl+W"},
    {"AjudaMenu", forms::Menu::Title, "Ajuda",  ""},
    {"HelpItem",  forms::Menu::Item,  "&Help",  "Ctrl+H"},
    {"SobreItem", forms::Menu::Item,  "&Sobre", "Ctrl+S"},
};

// Tied to the menu by name alone, so a renamed entry must be renamed here too. Titles have no row,
// since they only open their menus.
inline constexpr forms::Binding commandBindings[] = {
    {"ExitItem",  forms::Event::Click, &menu_commands::ExitItem_Click},
    {"HelpItem",  forms::Event::Click, &menu_commands::HelpItem_Click},
    {"SobreItem", forms::Event::Click, &menu_commands::SobreItem_Click},
};
// clang-format on

inline constexpr auto bindings = [] {
    // Constexpr, so that its size can serve as a template argument below.
    constexpr auto photos = photo_buttons::bindings();
    // 24 photo buttons and 3 commands make 27 bindings; the size follows when either table grows.
    std::array<forms::Binding, photos.size() + std::size(commandBindings)> all {};
    // The inner copy runs first and returns the position after the last photo binding, where the
    // commands go: photos take 0 to 23, commands 24 to 26.
    std::copy(std::begin(commandBindings), std::end(commandBindings),
              std::copy(photos.begin(), photos.end(), all.begin()));
    return all;
}();

// The client area in twips, 444 by 406 pixels at 96 dpi, with the menu bar's height added outside
// it. The grid's last column ends at 5040 + 1215 = 6255 and its last row at 5520 + 495 = 6015, so
// both fit.
inline constexpr forms::WindowDescription description = {
        "Form1", "Fervolino 1.0", 6660, 6090, controls, menu, bindings,
};

static_assert(forms::accepted<description>());
// Every button of the chain is a command button of this window.
static_assert(std::all_of(photo_buttons::chain.begin(), photo_buttons::chain.end(),
                          [](std::string_view name) {
                              return std::any_of(std::begin(controls), std::end(controls),
                                                 [name](const forms::Control &control) {
                                                     return control.name == name
                                                            && control.kind == CommandButton;
                                                 });
                          }));

} // namespace form1
