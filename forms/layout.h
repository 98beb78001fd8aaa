// A window's description resolved at a density: where each control goes in pixels, the pixel size
// of its font, a label's lines and how a picture fits. The core lays a window out once, by its own
// rules, and a backend draws what it is handed; only measuring a piece of text is the backend's.
#pragma once

#include "description.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace forms {

// The one place where twips become pixels, at a density of `dpi` dots to the inch.
int toPixels(int twips, double dpi);

// A window's icons, large and small, in twips on a side: 32 and 16 pixels at the standard density.
inline constexpr int largeIconTwips = 32 * twipsPerInch / standardDpi;
inline constexpr int smallIconTwips = 16 * twipsPerInch / standardDpi;

struct Rect
{
    int left, top, width, height;
};

// A font as a platform makes it: a face, its height in pixels at the window's density (its em, as
// a font's size in points gives it), and its weight.
struct PixelFont
{
    std::string_view face;
    int pixels;
    int weight;

    friend bool operator==(const PixelFont &, const PixelFont &) = default;
};

struct PlacedControl
{
    Rect place;
    PixelFont font;
    // A label's text in the lines that the runtime's rule breaks it into, one after another with a
    // '\n' between, each drawn as it is and never wrapped again; empty for any other control.
    std::string lines;
    // A picture's scale from its natural size, which is taken at 96 dpi so that it keeps its place
    // in the layout at any density, drawn from the control's top-left corner and clipped at its
    // edges; 0 where it stretches to the control's size instead.
    double pictureScale = 0;
};

struct Layout
{
    int clientWidth, clientHeight;
    // The window's icons, large and small, in pixels on a side.
    int largeIcon, smallIcon;
    // By index into the description's controls.
    std::vector<PlacedControl> controls;
};

// The width in pixels of a piece of UTF-8 text in a font, as the platform draws it: a reference to
// the backend's function or lambda, for the length of one layout. It is no std::function, whose
// machinery the page would carry.
class Measure
{
public:
    using Function = double (*)(std::string_view text, const PixelFont &font);

    Measure(Function function) : plain(function) { }

    template<typename Lambda>
    Measure(const Lambda &lambda)
        : lambda(&lambda),
          call([](const void *measure, std::string_view text, const PixelFont &font) {
              return double((*static_cast<const Lambda *>(measure))(text, font));
          })
    { }

    double operator()(std::string_view text, const PixelFont &font) const
    {
        return plain != nullptr ? plain(text, font) : call(lambda, text, font);
    }

private:
    Function plain = nullptr;
    const void *lambda = nullptr;
    double (*call)(const void *, std::string_view, const PixelFont &) = nullptr;
};

// A window laid out at a density; a control that sets no font takes `defaultFont`, the program's.
Layout layOut(const WindowDescription &description, double dpi, const Measure &measure,
              const Font &defaultFont);

} // namespace forms
