// Form3, the About window: the credit text above a stretched picture.
#pragma once

#include "forms/description.h"

namespace form3 {

using enum forms::Kind;
using forms::Align;
using forms::Shown;

inline constexpr forms::Font creditFont = {"MS Sans Serif", 9.75, 400};
inline constexpr forms::Style centred = {.align = Align::Centre};
inline constexpr forms::Style aboutPicture = {
        .picture = "about.gif",
        .stretch = true,
        .description = "Chuva na janela numa tarde cinzenta, com uma xícara de café esfriando",
};

// One line of text: the runs of 25 and 24 blanks push what follows them onto a line of its own
// when the label wraps it.
inline constexpr char credits[] = " Programa feito inteiramente pela Equipe Fervolino."
                                  "                         "
                                  "Foi feito numa tarde chuvosa e muito chata."
                                  "                        "
                                  "Mais programas assim em:  www.fervolino.example";

// clang-format off
inline constexpr forms::Control controls[] = {
//   name      kind   caption  left  top   width height tab  shown           font        style
    {"Image1", Image, "",       600, 1440, 3855, 5535,  -1, Shown::Visible, {},         aboutPicture},
    {"Label1", Label, credits,  120,  120, 5175, 1215,   0, Shown::Visible, creditFont, centred},
};
// clang-format on

inline constexpr forms::WindowDescription description = {
        "Form3", "Sobre", 5355, 6780, controls, {}, {},
};

static_assert(forms::accepted<description>());

} // namespace form3
