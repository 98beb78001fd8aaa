// How a label wraps its words inside its width: a line takes words and the blanks between them
// while they fit; at a break, the run of blanks before the word that did not fit ends the line and
// is neither drawn nor counted when the line is centred, so a long run of blanks pushes what
// follows it onto a line of its own. The core's layout breaks every label's text so (layout.h).
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace forms {

// One line of a wrapped text: where it starts and how many characters it shows.
struct Line
{
    std::size_t start, length;
};

// `width(text)` measures a piece of the text; a word wider than the line takes a line of its own.
template<typename Char, typename Measure>
std::vector<Line> wrap(std::basic_string_view<Char> text, int width, Measure measure)
{
    std::vector<Line> lines;
    const auto blank = [&](std::size_t at) { return text[at] == Char(' '); };
    std::size_t start = 0;
    // A leading blank is kept: it is part of the text as written.
    std::size_t at = 0;
    std::size_t end = 0; // past the last word that the line holds
    while (at < text.size()) {
        std::size_t wordStart = at;
        while (wordStart < text.size() && blank(wordStart))
            ++wordStart;
        if (wordStart == text.size())
            break;
        std::size_t wordEnd = wordStart;
        while (wordEnd < text.size() && !blank(wordEnd))
            ++wordEnd;
        if (end > start && measure(text.substr(start, wordEnd - start)) > width) {
            lines.push_back({start, end - start});
            start = wordStart;
        }
        end = wordEnd;
        at = wordEnd;
    }
    if (end > start || lines.empty())
        lines.push_back({start, end - start});
    return lines;
}

} // namespace forms
