/*
 * Stands in for a window system by keeping plain objects and a list of text lines. Most calls in
 * platform append a line to that one list, which tests read through calls() and empty with
 * clear(). Nothing here waits for a user: tests play that part through userCloses() and
 * whileBoxUp.
 */
#include "null.h"

#include <cstdio>
#include <cstdlib>

namespace null {

namespace {

std::vector<std::string> recorded;
bool quit = false;

std::string text(std::string_view view)
{
    return std::string(view);
}

std::string nameOf(const platform::LiveWindow &window)
{
    return text(window.description.name);
}

std::string nameOf(const platform::LiveWindow &window, std::size_t control)
{
    return nameOf(window) + " " + text(window.description.controls[control].name);
}

void record(std::string line)
{
    recorded.push_back(std::move(line));
}

} // namespace

std::function<void()> whileBoxUp;

std::vector<std::string> &calls()
{
    return recorded;
}

void clear()
{
    // The hook in whileBoxUp and the live windows outlast this; just the list and the quit flag
    // start afresh.
    recorded.clear();
    quit = false;
}

bool quitting()
{
    return quit;
}

void userCloses(forms::Window window)
{
    // Looked up before forms::closed(), and deleted after it. With no live window the line ends in
    // "nothing", the core is still told, and deleting null does nothing.
    platform::LiveWindow *live = forms::live(window);
    record("closed by the user " + (live != nullptr ? nameOf(*live) : "nothing"));
    forms::closed(window);
    delete live;
}

} // namespace null

namespace platform {

void start(int &, char **, const forms::Identity &) { }

void stop() { }

bool hasPicture(std::string_view)
{
    return true;
}

void prepare(const forms::Program &) { }

LiveWindow *build(forms::Window which, const forms::WindowDescription &description)
{
    const auto measure = [](std::string_view piece, const forms::PixelFont &font) {
        // Counts bytes, so a two-byte UTF-8 letter counts twice. Five bytes at 13 pixels give
        // 32.5: the conversion to double keeps the half.
        return double(piece.size()) * font.pixels / 2;
    };
    auto *window = new LiveWindow {
            which,
            description,
            forms::layOut(description, forms::standardDpi, measure, forms::defaultFont()),
            {}};
    for (const forms::Control &control : description.controls)
        window->visible.push_back(control.shown == forms::Shown::Visible);
    null::record("build " + null::nameOf(*window));
    return window;
}

void present(LiveWindow &window)
{
    null::record("present " + null::nameOf(window));
}

void setVisible(LiveWindow &window, std::size_t control, bool visible)
{
    // A control index out of range throws here, before anything is recorded.
    window.visible.at(control) = visible;
    null::record("visible " + null::nameOf(window, control) + (visible ? " shown" : " hidden"));
}

std::optional<std::size_t> focusedControl(const LiveWindow &window)
{
    if (window.focused < 0)
        return std::nullopt;
    return std::size_t(window.focused);
}

void focus(LiveWindow &window, std::size_t control)
{
    window.focused = int(control);
    null::record("focus " + null::nameOf(window, control));
}

void destroy(LiveWindow &window)
{
    // Recorded first, since the name is read through the window; the caller's reference dangles
    // once this returns.
    null::record("destroy " + null::nameOf(window));
    delete &window;
}

void takeInput(bool taken)
{
    null::record(taken ? "input taken" : "input refused");
}

void messageBox(std::string_view, std::string_view prompt)
{
    // The box is in the list before the hook runs, so whatever the hook causes is recorded after
    // it.
    null::record("box " + null::text(prompt));
    if (null::whileBoxUp)
        null::whileBoxUp();
}

void errorBox(std::string_view, std::string_view text)
{
    null::record("error box " + null::text(text));
}

int run()
{
    // Returns at once, whether or not quit() was called.
    return 0;
}

void quit()
{
    null::quit = true;
    null::record("quit");
}

// Says on stderr what it was asked, in one line, for a test that watches the process end.
void exit(int status)
{
    std::string asked;
    for (const std::string &call : null::calls())
        asked += (asked.empty() ? "" : " | ") + call;
    std::fprintf(stderr, "%s\n", asked.c_str());
    // _Exit runs no destructors or atexit handlers and need not flush streams, so buffered output
    // is written out first.
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace platform
