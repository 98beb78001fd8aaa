// The forms runtime's core: the window table's live windows, and what every service for handlers
// means, over whichever backend the build links.
#include "program.h"

#include "platform.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <utility>

namespace forms {

namespace {

// A control that had its window's keyboard focus when it was hidden. It shows on until the focus
// has moved on from it, so that the focus goes straight from it to the control that takes it, and
// no screen reader hears of a focus on nothing in between.
struct LostFocus
{
    Window window;
    std::size_t control;
};

struct State
{
    explicit State(const Program &program)
        : program(program), instances(program.windows.size()), handlers(program.windows.size()),
          shown(program.windows.size())
    { }

    Program program;
    std::vector<platform::LiveWindow *> instances;
    // Each window's handlers, by index into its controls and then its menu entries; null where
    // a control or entry has none.
    std::vector<std::vector<Handler>> handlers;
    // Whether each control of a live window shows, by index into its description.
    std::vector<std::vector<Shown>> shown;
    int boxesUp = 0; // while a message box is up, the program's windows take no input
    int handling = 0; // handlers running, one inside another when a button is pressed
    // The focus moves on from a hidden control once the event that hid it has been handled, so
    // that a handler that hides its button and then reveals another passes the focus to that one;
    // at most one for each window.
    std::vector<LostFocus> lostFocus;
    bool ending = false;
};

std::string named(std::string_view text)
{
    return std::string(text);
}

State *state = nullptr;
// Who the program is, known before its runtime is, for an error found on the way.
Identity identity = {"forms", "forms", "", "", "", ""};

State &current()
{
    if (state == nullptr) {
        std::fputs(
                (named(identity.name) + ": run-time error: no forms runtime is running\n").c_str(),
                stderr);
        std::fflush(stderr);
        platform::exit(1);
    }
    return *state;
}

// A window's place in the window table, and in the runtime's tables of live windows.
std::size_t slot(Window window)
{
    const auto at = static_cast<std::size_t>(window);
    if (at >= current().instances.size())
        runtimeError("the window table has no window " + std::to_string(at));
    return at;
}

const WindowDescription &describe(Window window)
{
    return *current().program.windows[slot(window)];
}

platform::LiveWindow &loaded(Window window)
{
    platform::LiveWindow *instance = current().instances[slot(window)];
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

// Each binding's handler at the index of the control or menu entry that it names: controls first,
// then the menu's entries.
std::vector<Handler> bound(const WindowDescription &description)
{
    std::vector<Handler> handlers(description.controls.size() + description.menu.size());
    for (const Binding &binding : description.bindings) {
        if (binding.event != Event::Click)
            continue;
        for (std::size_t i = 0; i < description.controls.size(); ++i)
            if (description.controls[i].name == binding.control)
                handlers[i] = binding.handler;
        for (std::size_t i = 0; i < description.menu.size(); ++i)
            if (description.menu[i].name == binding.control)
                handlers[description.controls.size() + i] = binding.handler;
    }
    return handlers;
}

// The one path by which a click, a chosen menu item and a press reach their handler: by the index
// of the control, or of the menu entry after the controls.
void deliver(Window window, std::size_t at)
{
    if (state == nullptr || state->ending)
        return;
    const std::vector<Handler> &handlers = state->handlers[slot(window)];
    if (at >= handlers.size() || handlers[at] == nullptr)
        return;
    ++state->handling;
    handlers[at]();
    --state->handling;
}

// Hides the control that lost the focus, if it is still to be hidden, once the focus has gone.
void hideLostFocus(const LostFocus &lost)
{
    platform::LiveWindow *instance = state->instances[slot(lost.window)];
    const std::vector<Shown> &shown = state->shown[slot(lost.window)];
    if (instance != nullptr && lost.control < shown.size() && shown[lost.control] == Shown::Hidden)
        platform::setVisible(*instance, lost.control, false);
}

// Gives the focus that a hidden control had to the next control that shows and takes it, in the
// order of the focus, as a dialog does when its focused control goes away, and only then hides the
// control; or leaves the focus on the control if it shows again by then.
void moveLostFocus()
{
    if (state == nullptr || state->handling > 0)
        return;
    for (const LostFocus &lost : std::exchange(state->lostFocus, {})) {
        platform::LiveWindow *instance = state->instances[slot(lost.window)];
        const std::vector<Shown> &shown = state->shown[slot(lost.window)];
        if (instance == nullptr || lost.control >= shown.size()
            || shown[lost.control] == Shown::Visible)
            continue;
        if (const auto to = nextFocus(describe(lost.window), shown, lost.control))
            platform::focus(*instance, *to);
        hideLostFocus(lost);
    }
}

void setShown(Window window, std::string_view control, Shown shown)
{
    State &running = current();
    platform::LiveWindow &instance = loaded(window);
    const std::size_t index = indexOf(window, control);
    const bool hadFocus = shown == Shown::Hidden && platform::focusedControl(instance) == index;
    running.shown[slot(window)][index] = shown;
    if (hadFocus) {
        running.lostFocus.push_back({window, index});
        moveLostFocus();
        return;
    }
    platform::setVisible(instance, index, shown == Shown::Visible);
}

// Forgets a window that is gone, by the user's hand or a handler's; once the last is gone, the
// program ends.
void forget(Window window)
{
    state->instances[slot(window)] = nullptr;
    state->shown[slot(window)].clear();
    for (const platform::LiveWindow *instance : state->instances)
        if (instance != nullptr)
            return;
    state->ending = true;
    platform::takeInput(false);
    platform::quit();
}

// Destroys every live window, with no event of theirs reaching a handler from here on.
void destroyAll(State &running)
{
    running.ending = true;
    for (platform::LiveWindow *&instance : running.instances) {
        if (instance != nullptr)
            platform::destroy(*instance);
        instance = nullptr;
    }
    running.shown = {};
    running.lostFocus.clear();
}

// What is wrong with a description, in a sentence after the window's name.
std::string refusal(const Fault &fault)
{
    const std::string name = named(fault.name);
    switch (fault.kind) {
    case Fault::None:
        break;
    case Fault::NameTwice:
        return " names " + name + " twice";
    case Fault::BindingToNothing:
        return " binds a handler to " + name + ", which it does not describe";
    case Fault::NoHandler:
        return " binds no handler to " + name;
    case Fault::ItemUnbound:
        return " binds no handler to its menu item " + name;
    case Fault::TabIndexTwice:
        return " gives the tab index " + std::to_string(fault.index) + " to " + name
               + " and to a control before it";
    case Fault::ItemBeforeTitle:
        return ": menu item " + name + " comes before any menu title";
    case Fault::UnbuildableShortcut:
        return ": the shortcut of menu item " + name + " is not Ctrl and a capital letter";
    }
    return "";
}

// The same check of a description as the compiler's, and that its pictures are there.
void checkAtStart(const WindowDescription &description)
{
    if (const Fault fault = forms::check(description))
        runtimeError("window " + named(description.name) + refusal(fault));
    for (const Control &control : description.controls)
        if (!control.style.picture.empty() && !platform::hasPicture(control.style.picture))
            runtimeError("window " + named(description.name) + " has no picture "
                         + named(control.style.picture));
}

} // namespace

Runtime::Runtime(const Program &program)
{
    if (state != nullptr)
        runtimeError("a forms runtime is running already");
    identity = program.identity;
    for (const WindowDescription *description : program.windows) {
        if (description == nullptr)
            runtimeError("the window table has an empty entry");
        checkAtStart(*description);
    }
    if (static_cast<std::size_t>(program.start) >= program.windows.size())
        runtimeError("the window table has no start window");
    platform::prepare(program);
    state = new State(program);
    for (std::size_t at = 0; at < program.windows.size(); ++at)
        state->handlers[at] = bound(*program.windows[at]);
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

int runProgram(int &argc, char **argv, const Program &program)
{
    identity = program.identity;
    platform::start(argc, argv, program.identity);
    int status = 0;
    {
        Runtime runtime(program);
        show(program.start);
        status = Runtime::run();
    }
    platform::stop();
    return status;
}

void clicked(Window window, std::size_t control)
{
    if (state == nullptr || state->boxesUp > 0 || control >= describe(window).controls.size())
        return;
    deliver(window, control);
    moveLostFocus();
}

void chose(Window window, std::size_t entry)
{
    if (state == nullptr || state->boxesUp > 0 || entry >= describe(window).menu.size())
        return;
    deliver(window, describe(window).controls.size() + entry);
    moveLostFocus();
}

void closed(Window window)
{
    if (state == nullptr || state->ending)
        return;
    forget(window);
}

platform::LiveWindow *live(Window window)
{
    if (state == nullptr || static_cast<std::size_t>(window) >= state->instances.size())
        return nullptr;
    return state->instances[static_cast<std::size_t>(window)];
}

std::span<const FaceStandIn> faceStandIns()
{
    return current().program.faces;
}

const Font &defaultFont()
{
    return current().program.defaultFont;
}

bool isStart(Window window)
{
    return state != nullptr && window == state->program.start;
}

bool isFinale(Window window)
{
    return state != nullptr && window == state->program.finale;
}

void show(Window window)
{
    State &running = current();
    platform::LiveWindow *&instance = running.instances[slot(window)];
    if (instance == nullptr) {
        const WindowDescription &description = describe(window);
        instance = platform::build(window, description);
        std::vector<Shown> &shown = running.shown[slot(window)];
        shown.clear();
        for (const Control &control : description.controls)
            shown.push_back(control.shown);
        // A new window's focus is on the first of its controls that shows and takes it.
        if (const auto first = nextFocus(description, shown, description.controls.size()))
            platform::focus(*instance, *first);
    }
    platform::present(*instance);
}

void close(Window window)
{
    State &running = current();
    platform::LiveWindow *instance = running.instances[slot(window)];
    if (instance == nullptr || running.ending)
        return;
    platform::destroy(*instance);
    forget(window);
}

void hide(Window window, std::string_view control)
{
    setShown(window, control, Shown::Hidden);
}

void reveal(Window window, std::string_view control)
{
    setShown(window, control, Shown::Visible);
}

void press(Window window, std::string_view button)
{
    loaded(window);
    if (describe(window).controls[indexOf(window, button)].kind != Kind::CommandButton)
        runtimeError("control " + named(button) + " is not a command button");
    deliver(window, indexOf(window, button));
}

void msgBox(Prompt prompt)
{
    State &running = current();
    const auto at = static_cast<std::size_t>(prompt);
    if (at >= running.program.prompts.size())
        runtimeError("the program has no prompt " + std::to_string(at));
    // What a handler hid goes before the box is up, though the focus moves on only once the
    // handler is done.
    for (const LostFocus &lost : running.lostFocus)
        hideLostFocus(lost);
    if (running.boxesUp++ == 0)
        platform::takeInput(false);
    platform::messageBox(identity.title, running.program.prompts[at]);
    if (--running.boxesUp == 0 && !running.ending)
        platform::takeInput(true);
}

void end()
{
    platform::takeInput(false);
    destroyAll(current());
    std::fflush(nullptr);
    // The program ends here and now: no event loop, no handler and no code of the caller's runs
    // after this, so nothing can touch the windows just destroyed.
    platform::exit(0);
}

void runtimeError(std::string_view what)
{
    std::fputs((named(identity.name) + ": run-time error: " + named(what) + "\n").c_str(), stderr);
    std::fflush(stderr);
    if (state != nullptr)
        state->ending = true;
    platform::takeInput(false);
    platform::errorBox(identity.title, named(errorHeading) + "\n" + named(what));
    platform::exit(1);
}

} // namespace forms
