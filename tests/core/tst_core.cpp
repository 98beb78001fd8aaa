// The forms runtime's core on its own, over the null backend (platform/null), which records what
// the core asks of a platform: how a label wraps, the orders of the focus, of drawing and of
// reading, the shortcuts that every backend builds, the one check of a description, and what the
// services mean. No toolkit is linked.
#include "forms/program.h"
#include "forms/wrap.h"
#include "platform/null/null.h"
#include "tests/core/faults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace forms {
// The values are positions in `windows` below, so the two must keep one order: First is 0 and
// `&first` stands at 0.
enum class Window : std::size_t { First, Second };
enum class Prompt : std::size_t { Only };
} // namespace forms

namespace {

using forms::Kind;
using forms::Shown;
using forms::Window;
using Lines = std::vector<std::string>;

// How a label wraps: one character a unit of width.
struct WrapCase
{
    // Becomes part of the test's name, so no two cases may read the same once their punctuation
    // and blanks are replaced.
    const char *name;
    std::string_view text;
    // In characters, since the measure handed to wrap below gives each one a width of 1.
    int width;
    Lines lines;
};

// Blanks count only when the word after them stays on the line. At width 7, "ver as" takes 6 and "
// fotos" would bring it to 12, so the line breaks. With six blanks, "um" and "dois" together need
// 2 + 6 + 4 = 12, more than 10, while "dois tres" needs 9 and fits.
const WrapCase wrapCases[] = {
        {"what fits stays on one line", "ver foto", 20, {"ver foto"}},
        {"a line breaks at a blank", "ver as fotos", 7, {"ver as", "fotos"}},
        {"a run of blanks at a break is neither drawn nor counted", "um  dois", 4, {"um", "dois"}},
        {"a long run of blanks pushes what follows onto a line of its own",
         "um      dois tres",
         10,
         {"um", "dois tres"}},
        {"a blank at the start is kept", " um dois", 20, {" um dois"}},
        {"a word wider than the line takes a line of its own",
         "a paralelepipedo b",
         6,
         {"a", "paralelepipedo", "b"}},
        {"no text is one empty line", "", 10, {""}},
};

class Wrapping : public testing::TestWithParam<WrapCase>
{
};

TEST_P(Wrapping, BreaksAsTheRuleSays)
{
    const WrapCase &given = GetParam();
    Lines lines;
    const auto width = [](std::string_view piece) { return double(piece.size()); };
    // A line comes back as a start and a length within the text, and its words are cut out here.
    // Blanks dropped at a break lie between the end of one line and the start of the next.
    for (const forms::Line &line : forms::wrap(given.text, given.width, width))
        lines.emplace_back(given.text.substr(line.start, line.length));
    EXPECT_EQ(lines, given.lines);
}

// GoogleTest takes only letters, digits and underscores in a test's name, so every other character
// of the case's name becomes an underscore.
INSTANTIATE_TEST_SUITE_P(Core, Wrapping, testing::ValuesIn(wrapCases), [](const auto &info) {
    std::string name;
    // The cast below matters: isalnum is undefined for a negative char, which a byte outside ASCII
    // can be.
    for (const char c : std::string(info.param.name))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
});

// A window of four buttons, in creation order not that of their tab indexes, one without any, a
// label above them and a picture below.
// clang-format off
constexpr forms::Control mixed[] = {
//   name       kind           caption left  top width height tab shown
    {"Picture", Kind::Image,    "",      0, 3000, 1000, 1000, -1},
    {"Late",    Kind::CommandButton, "4", 0, 2000, 1000,  500, -1},
    {"Third",   Kind::CommandButton, "3", 2000, 1000, 1000, 500, 2, Shown::Hidden},
    {"First",   Kind::CommandButton, "1", 0, 1000, 1000,  500,  0},
    {"Second",  Kind::CommandButton, "2", 1000, 1000, 1000, 500, 1},
    {"Title",   Kind::Label,    "Title", 0, 0, 3000, 500, 3},
};
// clang-format on
constexpr forms::WindowDescription mixedWindow = {"Mixed", "Mixed", 3000, 4000, mixed, {}, {}};

// Looks the positions up in `mixed`, so it suits only orders that were worked out for mixedWindow.
std::vector<std::string> names(const std::vector<std::size_t> &order)
{
    std::vector<std::string> found;
    for (std::size_t i : order)
        found.emplace_back(mixed[i].name);
    return found;
}

TEST(Orders, FocusAndDrawingGoByTabIndexThenTheRestThenLabels)
{
    // First, Second and Third have tab indexes 0, 1 and 2, and being hidden does not cost Third
    // its place. Picture and Late have -1 and keep their creation order. Title comes last although
    // it has tab index 3, because it is a label.
    EXPECT_EQ(names(forms::stackingOrder(mixedWindow)),
              Lines({"First", "Second", "Third", "Picture", "Late", "Title"}));
}

TEST(Orders, AWindowIsReadAsItIsDrawnKeepingTheOrderOfTheFocus)
{
    // Here position decides: Title is at the top, the three buttons share the row at 1000, and
    // Late at 2000 comes before Picture at 3000, the reverse of their stacking order.
    EXPECT_EQ(names(forms::readingOrder(mixedWindow)),
              Lines({"Title", "First", "Second", "Third", "Late", "Picture"}));
    EXPECT_EQ(names(forms::describedBy(mixedWindow)), Lines({"Title"}));
}

struct FocusCase
{
    const char *name;
    // A position in `mixed`, not a tab index: 3 is First, 4 is Second and 1 is Late.
    std::size_t from;
    // One entry for each control of `mixed`, in creation order.
    std::vector<Shown> shown;
    // Empty when no control can take the focus.
    std::optional<std::string> to;
};

constexpr auto S = Shown::Visible;
constexpr auto H = Shown::Hidden;

// From Second (4), Third is hidden and Picture is an image, which takes no focus, so Late is next.
// From Late, only the label Title follows, so the search wraps to First. In the last case just
// Picture and Title show, and neither takes the focus.
const FocusCase focusCases[] = {
        {"to the next that shows", 3, {S, S, S, S, S, S}, "Second"},
        {"past one that is hidden", 4, {S, S, H, S, S, S}, "Late"},
        {"round to the first", 1, {S, S, S, S, S, S}, "First"},
        {"from out of range, to the first that shows", 99, {S, S, S, H, S, S}, "Second"},
        {"to nothing when nothing shows that takes it", 3, {S, H, H, H, H, S}, std::nullopt},
};

class Focus : public testing::TestWithParam<FocusCase>
{
};

TEST_P(Focus, MovesToTheNextControlThatShowsAndTakesIt)
{
    const FocusCase &given = GetParam();
    const auto to = forms::nextFocus(mixedWindow, given.shown, given.from);
    // Compares names rather than positions, so that a failure says which control was reached; no
    // control at all becomes nullopt on both sides.
    EXPECT_EQ(to ? std::optional<std::string>(mixed[*to].name) : std::nullopt, given.to);
}

// Without a name generator GoogleTest numbers the cases by their place in the array, so reordering
// them renames the tests.
INSTANTIATE_TEST_SUITE_P(Core, Focus, testing::ValuesIn(focusCases));

TEST(Shortcuts, OnlyCtrlAndACapitalLetterIsBuilt)
{
    // A letter of 0 is the null character, not the digit, and means that the text builds no
    // shortcut. A small letter is refused, not raised to a capital.
    const std::pair<std::string_view, char> cases[] = {
            {"Ctrl+W", 'W'}, {"Ctrl+H", 'H'}, {"Ctrl+w", 0}, {"Alt+W", 0},
            {"Ctrl+WW", 0},  {"Ctrl+1", 0},   {"", 0},       {"Ctrl+", 0},
    };
    for (const auto &[text, letter] : cases)
        EXPECT_EQ(forms::shortcutOf(text).letter, letter) << text;
}

// The one check of a description: each fault, refused by name.
using namespace faults;

struct CheckCase
{
    const char *name;
    forms::WindowDescription window;
    forms::Fault::Kind fault;
    // The control or menu item that the fault names, empty for a sound window. Of two controls
    // with one tab index it is the second.
    std::string_view at;
};

// Each faulty row is meant to hold one fault only. The rows for a misplaced item and a bad
// shortcut therefore still pass `toItem`: a menu without it is refused as ItemUnbound.
const CheckCase checkCases[] = {
        {"a sound window", {"W", "W", 100, 100, buttons, menu, toItem}, forms::Fault::None, ""},
        {"two controls of one name",
         {"W", "W", 100, 100, sameName, {}, {}},
         forms::Fault::NameTwice,
         "One"},
        {"a binding to no control",
         {"W", "W", 100, 100, buttons, {}, toNothing},
         forms::Fault::BindingToNothing,
         "Three"},
        {"a binding without a handler",
         {"W", "W", 100, 100, buttons, {}, noHandler},
         forms::Fault::NoHandler,
         "One"},
        {"a menu item without a handler",
         {"W", "W", 100, 100, buttons, menu, {}},
         forms::Fault::ItemUnbound,
         "EndItem"},
        {"two controls with one tab index",
         {"W", "W", 100, 100, sameTab, {}, {}},
         forms::Fault::TabIndexTwice,
         "Two"},
        {"a menu item before any title",
         {"W", "W", 100, 100, buttons, itemFirst, toItem},
         forms::Fault::ItemBeforeTitle,
         "EndItem"},
        {"a shortcut that not every backend builds",
         {"W", "W", 100, 100, buttons, badShortcut, toItem},
         forms::Fault::UnbuildableShortcut,
         "EndItem"},
};

class Check : public testing::TestWithParam<CheckCase>
{
};

TEST_P(Check, RefusesTheFirstFaultByName)
{
    // Called at run time, a faulty window yields a value to compare, where the static_assert in
    // refused.cpp stops the build.
    const forms::Fault fault = forms::check(GetParam().window);
    EXPECT_EQ(fault.kind, GetParam().fault);
    EXPECT_EQ(fault.name, GetParam().at);
}

INSTANTIATE_TEST_SUITE_P(Core, Check, testing::ValuesIn(checkCases));

// What the services mean, over the null backend.
void hideAndReveal();
void putUpABox();
void closeOwnWindow();

// clang-format off
constexpr forms::Control firstControls[] = {
    {"B1", Kind::CommandButton, "1",    0,   0, 1000, 500, 0},
    {"B2", Kind::CommandButton, "2", 1000,   0, 1000, 500, 1, Shown::Hidden},
    {"B3", Kind::CommandButton, "3", 2000,   0, 1000, 500, 2},
};
constexpr forms::Control secondControls[] = {
    {"Close", Kind::CommandButton, "Fechar", 0, 0, 1000, 500, 0},
};
// clang-format on
constexpr forms::Binding firstBindings[] = {
        {"B1", forms::Event::Click, &hideAndReveal},
        {"B3", forms::Event::Click, &putUpABox},
};
constexpr forms::Binding secondBindings[] = {{"Close", forms::Event::Click, &closeOwnWindow}};
constexpr forms::WindowDescription first
        = {"First", "Primeira", 3000, 1000, firstControls, {}, firstBindings};
constexpr forms::WindowDescription second
        = {"Second", "Segunda", 1000, 1000, secondControls, {}, secondBindings};
// Holds addresses, not copies: both descriptions need static storage for this table to be a
// constant.
constexpr std::array<const forms::WindowDescription *, 2> windows = {&first, &second};
constexpr std::array<std::string_view, 1> prompts = {"Uma caixa."};
constexpr forms::Program program = {{"Sonda", "sonda", "1", "example.sonda", "", "pt-BR"},
                                    windows,
                                    Window::First,
                                    {},
                                    prompts,
                                    {},
                                    {"Sans", 8, 400}};

void hideAndReveal()
{
    // B1 goes while B2 is still hidden. The backend hears of the two changes in another order,
    // which the focus test below relies on.
    forms::hide(Window::First, "B1");
    forms::reveal(Window::First, "B2");
}

void putUpABox()
{
    forms::msgBox(forms::Prompt::Only);
}

void closeOwnWindow()
{
    forms::close(Window::Second);
}

// The services are free functions that take no runtime, so each test needs one alive for as long
// as it calls them.
class Services : public testing::Test
{
protected:
    void SetUp() override
    {
        null::clear();
        // The hook is global and outlives the test that set it; left in place, it would run during
        // a later test's box.
        null::whileBoxUp = nullptr;
        runtime = std::make_unique<forms::Runtime>(program);
    }
    void TearDown() override { runtime.reset(); }

    // What the core asked of the backend while `act` ran.
    static Lines asked(const std::function<void()> &act)
    {
        // Drops what the test's own preparation recorded, such as an earlier show, so that only
        // the calls made by `act` are compared.
        null::clear();
        act();
        return null::calls();
    }

    std::unique_ptr<forms::Runtime> runtime;
};

TEST_F(Services, ANewWindowIsBuiltWithTheFocusOnItsFirstControlThenShown)
{
    EXPECT_EQ(asked([] { forms::show(Window::First); }),
              Lines({"build First", "focus First B1", "present First"}));
}

TEST_F(Services, TheFocusGoesOnBeforeTheControlThatHadItHides)
{
    forms::show(Window::First);
    // Position 0 is B1, whose handler hides it before revealing B2. Had the hide taken effect at
    // once, B2 would still have been hidden and the focus would have gone to B3.
    EXPECT_EQ(asked([] { forms::clicked(Window::First, 0); }),
              Lines({"visible First B2 shown", "focus First B2", "visible First B1 hidden"}));
}

TEST_F(Services, NoClickReachesAWindowWhileABoxIsUp)
{
    forms::show(Window::First);
    // Position 0 is B1 again. Were this click let through, hideAndReveal would add "visible" lines
    // between "box" and "input taken".
    null::whileBoxUp = [] { forms::clicked(Window::First, 0); };
    EXPECT_EQ(asked([] { forms::clicked(Window::First, 2); }),
              Lines({"input refused", "box Uma caixa.", "input taken"}));
}

TEST_F(Services, ShowingALiveWindowBringsItToTheFront)
{
    forms::show(Window::Second);
    // No "build" and no "focus" here: the window that is already live is used again.
    EXPECT_EQ(asked([] { forms::show(Window::Second); }), Lines({"present Second"}));
}

TEST_F(Services, AHandlerClosesItsOwnWindowAndAShowBuildsItAnew)
{
    forms::show(Window::First);
    forms::show(Window::Second);
    // The handler runs for a button of the very window it closes. First is still open, so no
    // "quit" follows.
    EXPECT_EQ(asked([] { forms::clicked(Window::Second, 0); }), Lines({"destroy Second"}));
    EXPECT_EQ(forms::live(Window::Second), nullptr);
    EXPECT_FALSE(null::quitting());
    EXPECT_EQ(asked([] { forms::show(Window::Second); }),
              Lines({"build Second", "focus Second Close", "present Second"}));
}

TEST_F(Services, ClosingTheLastWindowEndsTheProgram)
{
    forms::show(Window::First);
    forms::show(Window::Second);
    null::userCloses(Window::First);
    EXPECT_FALSE(null::quitting());
    // Closing First left the program running; only now is no window left, and input is refused
    // before the quit.
    EXPECT_EQ(asked([] { null::userCloses(Window::Second); }),
              Lines({"closed by the user Second", "input refused", "quit"}));
}

TEST_F(Services, EndDestroysEveryWindowAndExitsAtOnce)
{
    forms::show(Window::First);
    forms::show(Window::Second);
    // The block runs in a child process, so the exit does not end the test run. The pattern is
    // matched against the child's stderr, where "after end" would spoil the match if end()
    // returned. Clearing the record first keeps the two shows out of it, and the bars are escaped
    // because a bare one means alternation.
    EXPECT_EXIT(
            {
                null::clear();
                forms::end();
                std::fputs("after end\n", stderr);
            },
            testing::ExitedWithCode(0), "^input refused \\| destroy First \\| destroy Second\n$");
}

} // namespace
