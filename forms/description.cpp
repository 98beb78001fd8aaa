// The orders of a window's controls: of the focus and of drawing, and of reading.
#include "description.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace forms {

std::vector<std::size_t> stackingOrder(const WindowDescription &window)
{
    const auto &controls = window.controls;
    const auto rank = [&](std::size_t i) {
        const Control &control = controls[i];
        const int group = control.kind == Kind::Label ? 2 : control.tabIndex < 0 ? 1 : 0;
        return std::pair {group, control.tabIndex};
    };
    // Each control goes after those of its rank that came before it. A window has a few dozen
    // controls, and the web page carries every byte of a general sort.
    std::vector<std::size_t> order;
    order.reserve(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i) {
        auto at = order.end();
        while (at != order.begin() && rank(i) < rank(*std::prev(at)))
            --at;
        order.insert(at, i);
    }
    return order;
}

std::vector<std::size_t> readingOrder(const WindowDescription &window)
{
    const auto &controls = window.controls;
    const auto place = [&](std::size_t i) { return std::pair {controls[i].top, controls[i].left}; };
    // The controls that take no focus, by their places, as the stacking order sorts.
    std::vector<std::size_t> rest;
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (takesFocus(controls[i]))
            continue;
        auto at = rest.end();
        while (at != rest.begin() && place(i) < place(*std::prev(at)))
            --at;
        rest.insert(at, i);
    }
    std::vector<std::size_t> order;
    order.reserve(controls.size());
    auto next = rest.begin();
    for (std::size_t i : stackingOrder(window)) {
        if (!takesFocus(controls[i]))
            continue;
        for (; next != rest.end() && place(*next) <= place(i); ++next)
            order.push_back(*next);
        order.push_back(i);
    }
    order.insert(order.end(), next, rest.end());
    return order;
}

std::vector<std::size_t> describedBy(const WindowDescription &window)
{
    std::vector<std::size_t> labels = readingOrder(window);
    labels.erase(
            std::remove_if(labels.begin(), labels.end(),
                           [&](std::size_t i) { return window.controls[i].kind != Kind::Label; }),
            labels.end());
    return labels;
}

std::optional<std::size_t> nextFocus(const WindowDescription &window, std::span<const Shown> shown,
                                     std::size_t from)
{
    std::vector<std::size_t> order = stackingOrder(window);
    order.erase(std::remove_if(order.begin(), order.end(),
                               [&](std::size_t i) { return !takesFocus(window.controls[i]); }),
                order.end());
    const auto at = std::find(order.begin(), order.end(), from);
    const std::size_t first = at == order.end() ? 0 : std::size_t(at - order.begin()) + 1;
    for (std::size_t step = 0; step < order.size(); ++step) {
        const std::size_t candidate = order[(first + step) % order.size()];
        if (candidate < shown.size() && shown[candidate] == Shown::Visible)
            return candidate;
    }
    return std::nullopt;
}

} // namespace forms
