// A program on the forms runtime alone, the same on every platform, whose one button makes a call
// that fails: it hides a control that its window does not have. The end-to-end tests click it to
// see what a run-time error does to a whole program: one line on stderr, a box that says what
// failed, and status 1 once the box is dismissed.
#include "forms/program.h"
#include "forms/services.h"
#include "program/faces.h"
#include "program/identity.h"

namespace forms {
enum class Window : std::size_t { Form1 };
} // namespace forms

namespace {

using forms::Window;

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
constexpr std::array<const forms::WindowDescription *, 1> windows = {&probe};
// It is the program, whose pictures it is built with, with another window.
constexpr forms::Font font = {"MS Sans Serif", 8.25, 400};
constexpr forms::Program program
        = {fervolino::identity, windows, Window::Form1, {}, {}, fervolino::faces, font};

} // namespace

int main(int argc, char **argv)
{
    return forms::runProgram(argc, argv, program);
}
