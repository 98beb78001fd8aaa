// How a window's description becomes pixels, the same on every platform.
#include "layout.h"

#include "wrap.h"

#include <cmath>

namespace forms {

int toPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

namespace {

// The font of a control at a density: its own, or the default one. A point is 20 twips, so a font
// scales with the layout.
PixelFont fontAt(const Font &font, double dpi)
{
    const Font used = fontOf(font);
    return {used.face, toPixels(static_cast<int>(std::lround(used.points * 20)), dpi), used.weight};
}

} // namespace

Layout layOut(const WindowDescription &description, double dpi, const Measure &measure)
{
    Layout layout = {toPixels(description.clientWidth, dpi),
                     toPixels(description.clientHeight, dpi),
                     toPixels(32 * 15, dpi),
                     toPixels(16 * 15, dpi),
                     {}};
    layout.controls.reserve(description.controls.size());
    for (const Control &control : description.controls) {
        PlacedControl placed = {{toPixels(control.left, dpi), toPixels(control.top, dpi),
                                 toPixels(control.width, dpi), toPixels(control.height, dpi)},
                                fontAt(control.font, dpi),
                                {},
                                0};
        if (control.kind == Kind::Label) {
            const auto width = [&](std::string_view piece) { return measure(piece, placed.font); };
            for (const Line &line : wrap(control.caption, placed.place.width, width))
                placed.lines.append(placed.lines.empty() ? "" : "\n")
                        .append(control.caption.substr(line.start, line.length));
        }
        const bool pictured = control.kind == Kind::PictureBox || control.kind == Kind::Image;
        if (pictured && !(control.kind == Kind::Image && control.style.stretch))
            placed.pictureScale = dpi / 96.0;
        layout.controls.push_back(std::move(placed));
    }
    return layout;
}

} // namespace forms
