// The program's windows, in the order of the window table: the main window first, then the two
// windows that it opens.
#include "app/window_table.h"

#include "main_window/form1.h"
#include "main_window/menu_commands.h"
#include "windows/form2.h"
#include "windows/form3.h"

const std::array<const forms::WindowDescription *, WindowCount> windowTable = {
        &form1::description,
        &form2::description,
        &form3::description,
};

const std::span<const std::string_view> boxPrompts = menu_commands::prompts;
