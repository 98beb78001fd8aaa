// Form2, the reward window at the end of the chase: a congratulation above the "hot photo". The
// label reaches down past the top of the picture box, which is drawn over it there.
#pragma once

#include "forms/description.h"

namespace form2 {

using enum forms::Kind;
using forms::Align;
using forms::Shown;

inline constexpr forms::Font titleFont = {"MS Sans Serif", 24, 700};
inline constexpr forms::Style centred = {.align = Align::Centre};
inline constexpr forms::Style rewardPicture = {
        .picture = "reward.jpg",
        .description = "Uma pimenta vermelha em chamas: a foto mais quente que já foi feita",
};

// clang-format off
inline constexpr forms::Control controls[] = {
//   name        kind        caption                  left  top  width height tab  shown           font       style
    {"Picture1", PictureBox, "",                      1560, 840, 3495, 5775,   1, Shown::Visible, {},        rewardPicture},
    {"Label1",   Label,      "Parabéns Trombilo!!!!",    0, 240, 6375,  855,   0, Shown::Visible, titleFont, centred},
};
// clang-format on

inline constexpr forms::WindowDescription description = {
        "Form2", "Obrigado por perder tempo com isso.", 6825, 6900, controls, {}, {},
};

static_assert(forms::accepted<description>());

} // namespace form2
