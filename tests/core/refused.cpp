// Descriptions that the compiler refuses, one for each fault, chosen by REFUSE: refused.sh compiles
// each and holds the compiler's message to naming the fault and what is at fault.
#include "tests/core/faults.h"

namespace {

using namespace faults;

#if REFUSE == 1
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, sameName, {}, {}};
#elif REFUSE == 2
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, {}, toNothing};
#elif REFUSE == 4
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, menu, {}};
#elif REFUSE == 5
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, sameTab, {}, {}};
#elif REFUSE == 6
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, itemFirst, toItem};
#elif REFUSE == 7
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, badShortcut, toItem};
#else
// A sound window, which the compiler takes.
constexpr forms::WindowDescription refused = {"W", "W", 100, 100, buttons, menu, toItem};
#endif

static_assert(forms::accepted<refused>());

} // namespace
