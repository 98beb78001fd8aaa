// How a window's description becomes pixels, the same on every platform.
#include "layout.h"

#include "wrap.h"

#include <cmath>

namespace forms {

// Rounds to the nearest pixel, halves away from zero: at 96 dpi, 100 twips come to 6.67 and give
// 7.
int toPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / twipsPerInch));
}

namespace {

// A font at a density, in twips, so that it scales with the layout.
PixelFont fontAt(const Font &font, double dpi)
{
    // The size is rounded to whole twips first, then to pixels: 8.25 points are 165 twips, 11
    // pixels at 96 dpi.
    return {font.face, toPixels(static_cast<int>(std::lround(font.points * twipsPerPoint)), dpi),
            font.weight};
}

} // namespace

// The fonts' faces are views into the description or `defaultFont`, so their text must outlive the
// layout.
Layout layOut(const WindowDescription &description, double dpi, const Measure &measure,
              const Font &defaultFont)
{
    Layout layout = {toPixels(description.clientWidth, dpi),
                     toPixels(description.clientHeight, dpi),
                     toPixels(largeIconTwips, dpi),
                     toPixels(smallIconTwips, dpi),
                     {}};
    layout.controls.reserve(description.controls.size());
    for (const Control &control : description.controls) {
        PlacedControl placed = {{toPixels(control.left, dpi), toPixels(control.top, dpi),
                                 toPixels(control.width, dpi), toPixels(control.height, dpi)},
                                fontAt(fontOf(control.font, defaultFont), dpi),
                                {},
                                0};
        if (control.kind == Kind::Label) {
            // Measures in the font already scaled to pixels, the same unit as the width that
            // `wrap` fits the pieces to.
            const auto width = [&](std::string_view piece) { return measure(piece, placed.font); };
            for (const Line &line : wrap(control.caption, placed.place.width, width))
                placed.lines.append(placed.lines.empty() ? "" : "\n")
                        .append(control.caption.substr(line.start, line.length));
        }
        const bool pictured = control.kind == Kind::PictureBox || control.kind == Kind::Image;
        // At 144 dpi the scale is 1.5. A PictureBox gets it even with `stretch` set; only an Image
        // can stretch.
        if (pictured && !(control.kind == Kind::Image && control.style.stretch))
            placed.pictureScale = dpi / standardDpi;
        // One entry for every control, whatever its kind, keeps the indexes equal to the
        // description's.
        layout.controls.push_back(std::move(placed));
    }
    return layout;
}

} // namespace forms
