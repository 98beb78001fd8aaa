/*
 * Keeps at most one live instance of each window and passes events and requests between the window
 * descriptions and the platform layer. Everything hangs on a single State, which exists from the
 * end of a Runtime's constructor until its destructor. A click enters through clicked, is matched
 * to a binding in deliver and runs a handler, which may in turn call services such as show, press
 * or msgBox.
 */
#include "forms.h"

#include "identity.h"
#include "platform.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <utility>

namespace forms {

namespace {

struct State
{
    WindowTable table;
    std::array<platform::Window *, WindowCount> instances {};
    int boxesUp = 0; // while a message box is up, the program's windows take no input
    bool ending = false;
};

// Null whenever no Runtime is alive: clicked, closed and live test for that and do nothing,
// whereas the services go through current, which ends the program.
State *state = nullptr;

State &current()
{
    if (state == nullptr) {
        std::fputs("fervolino: run-time error: no forms runtime is running\n", stderr);
        std::fflush(stderr);
        platform::exit(1);
    }
    return *state;
}

std::string named(std::string_view text)
{
    return std::string(text);
}

const WindowDescription &describe(Window window)
{
    const WindowDescription *description = current().table[static_cast<std::size_t>(window)];
    if (description == nullptr)
        runtimeError("the window table has no window " + std::to_string(std::size_t(window)));
    return *description;
}

platform::Window &loaded(Window window)
{
    platform::Window *instance = current().instances[static_cast<std::size_t>(window)];
    if (instance == nullptr)
        runtimeError("window " + named(describe(window).name) + " is not loaded");
    return *instance;
}

// The index of a control in its window's description.
std::size_t indexOf(Window window, std::string_view name)
{
    const WindowDescription &description = describe(window);
    for (std::size_t i = 0; i < description.controls.size(); ++i)
        if (description.controls[i].name == name)
            return i;
    runtimeError("window " + named(description.name) + " has no control " + named(name));
}

// The one path by which a click, a chosen menu item and a press reach their handler.
void deliver(Window window, std::string_view control)
{
    if (state == nullptr || state->ending)
        return;
    // The first click binding that names the control wins, and a control without one is silently
    // ignored. Nothing here is read again once the handler has run.
    for (const Binding &binding : describe(window).bindings)
        if (binding.control == control && binding.event == Event::Click) {
            binding.handler();
            return;
        }
}

// Destroys every live window, with no event of theirs reaching a handler from here on.
void destroyAll(State &running)
{
    // Set before the first destroy, so that a window reported closed while it goes down makes
    // closed return early instead of calling quit.
    running.ending = true;
    for (platform::Window *&instance : running.instances) {
        platform::destroy(instance);
        instance = nullptr;
    }
}

void check(const WindowDescription &description)
{
    if (!isConsistent(description)) {
        for (const Binding &binding : description.bindings)
            if (occurrences(description, binding.control) != 1)
                runtimeError("window " + named(description.name) + " binds a handler to "
                             + named(binding.control) + ", which it does not describe");
        runtimeError("window " + named(description.name) + " names a control twice");
    }
    for (const Binding &binding : description.bindings)
        if (binding.handler == nullptr)
            runtimeError("window " + named(description.name) + " binds no handler to "
                         + named(binding.control));
    for (const Control &control : description.controls)
        if (!control.style.picture.empty() && !platform::hasPicture(control.style.picture))
            runtimeError("window " + named(description.name) + " has no picture "
                         + named(control.style.picture));
}

} // namespace

// A twip is 1/1440 inch, so 1215 twips at 96 dpi give 1215 * 96 / 1440 = 81 pixels. Halves round
// away from zero.
int toPixels(int twips, double dpi)
{
    return static_cast<int>(std::lround(twips * dpi / 1440.0));
}

std::vector<std::size_t> stackingOrder(const WindowDescription &window)
{
    const auto &controls = window.controls;
    std::vector<std::size_t> order(controls.size());
    std::iota(order.begin(), order.end(), std::size_t {0});
    // Pairs compare by group, then by tab index, and the stable sort keeps equals in description
    // order. A label with tab index 0, a button with 1, an image with -1 and a button with 0 rank
    // (2,0), (0,1), (1,-1) and (0,0), giving the order 3, 1, 2, 0.
    const auto rank = [&](std::size_t i) {
        const Control &control = controls[i];
        const int group = control.kind == Kind::Label ? 2 : control.tabIndex < 0 ? 1 : 0;
        return std::pair {group, control.tabIndex};
    };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    return order;
}

Runtime::Runtime(WindowTable table)
{
    if (state != nullptr)
        runtimeError("a forms runtime is running already");
    // Each description is checked while state is still null, so a bad table ends the program
    // before any window is built.
    for (const WindowDescription *description : table) {
        if (description == nullptr)
            runtimeError("the window table has an empty entry");
        check(*description);
    }
    platform::prepare();
    state = new State {table, {}, 0, false};
}

Runtime::~Runtime()
{
    destroyAll(*state);
    delete state;
    state = nullptr;
}

int Runtime::run()
{
    current();
    return platform::run();
}

int runProgram(int &argc, char **argv, WindowTable table)
{
    platform::start(argc, argv);
    int status = 0;
    {
        // The inner block makes the destructor destroy the windows before platform::stop lets go
        // of the display.
        Runtime runtime(table);
        show(Window::Form1);
        status = Runtime::run();
    }
    platform::stop();
    return status;
}

void clicked(Window window, std::string_view control)
{
    if (state != nullptr && state->boxesUp == 0)
        deliver(window, control);
}

void closed(Window window)
{
    if (state == nullptr || state->ending)
        return;
    // An empty slot makes a later show build the window anew. The loop below quits only when this
    // was the last live window.
    state->instances[static_cast<std::size_t>(window)] = nullptr;
    for (const platform::Window *instance : state->instances)
        if (instance != nullptr)
            return;
    platform::quit();
}

platform::Window *live(Window window)
{
    return state != nullptr ? state->instances[static_cast<std::size_t>(window)] : nullptr;
}

void show(Window window)
{
    // A reference to the slot itself, so that assigning the built window records it as live. A
    // window already live is only presented again.
    platform::Window *&instance = current().instances[static_cast<std::size_t>(window)];
    if (instance == nullptr)
        instance = platform::build(window, describe(window));
    platform::present(*instance);
}

void hide(Window window, std::string_view control)
{
    platform::Window &instance = loaded(window);
    platform::setVisible(instance, indexOf(window, control), false);
}

void reveal(Window window, std::string_view control)
{
    platform::Window &instance = loaded(window);
    platform::setVisible(instance, indexOf(window, control), true);
}

void press(Window window, std::string_view button)
{
    // Called for its check alone: pressing a button on a window that is not loaded is a fatal
    // error. The press then goes straight to deliver, so unlike clicked it works while a message
    // box is up.
    loaded(window);
    if (describe(window).controls[indexOf(window, button)].kind != Kind::CommandButton)
        runtimeError("control " + named(button) + " is not a command button");
    deliver(window, button);
}

void msgBox(std::string_view prompt)
{
    State &running = current();
    // A count lets boxes nest: with a second box inside the first it goes 1, 2, 1, and clicks stay
    // blocked until the outer one returns.
    ++running.boxesUp;
    platform::messageBox(identity::title, prompt);
    --running.boxesUp;
}

void end()
{
    destroyAll(current());
    std::fflush(nullptr);
    // The program ends here and now: no event loop, no handler and no code of the caller's runs
    // after this, so nothing can touch the windows just destroyed.
    platform::exit(0);
}

void runtimeError(std::string_view what)
{
    std::fprintf(stderr, "fervolino: run-time error: %.*s\n", int(what.size()), what.data());
    std::fflush(stderr);
    // Set before the error box opens, so that an event arriving while it is up reaches no handler.
    if (state != nullptr)
        state->ending = true;
    platform::errorBox(identity::title, std::string("Erro em tempo de execução:\n") + named(what));
    platform::exit(1);
}

} // namespace forms
