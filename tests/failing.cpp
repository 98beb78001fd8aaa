// A program on the forms runtime alone, the same on every platform, whose one button makes a call
// that fails: it hides a control that its window does not have. The end-to-end tests click it to
// see what a run-time error does to a whole program: one line on stderr, a box that says what
// failed, and status 1 once the box is dismissed.
#include "app/forms.h"
#include "app/window_table.h"

namespace {

void hideUnknown()
{
    forms::hide(Window::Form1, "c11");
}

constexpr forms::Control controls[] = {
        {"Command1", forms::Kind::CommandButton, "Esconder", 480, 480, 1215, 495, 0},
};
constexpr forms::Binding bindings[] = {
        {"Command1", forms::Event::Click, &hideUnknown},
};
constexpr forms::WindowDescription probe = {"Form1", "Sonda", 3000, 2000, controls, {}, bindings};
constexpr forms::WindowDescription unused = {"Form2", "Outra", 3000, 2000, {}, {}, {}};
constexpr forms::WindowDescription unusedToo = {"Form3", "Mais outra", 3000, 2000, {}, {}, {}};
constexpr std::array<const forms::WindowDescription *, WindowCount> table
        = {&probe, &unused, &unusedToo};

} // namespace

int main(int argc, char **argv)
{
    return forms::runProgram(argc, argv, table);
}
