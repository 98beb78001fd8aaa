/*
 * Handles the chain's two ends, where cN_Click's hide and reveal doesn't apply.
 */
#include "photo_buttons.h"

namespace photo_buttons {

void c1_Click()
{
    forms::hide(Window::Form1, "c1");
    forms::press(Window::Form1, "c2");
}

void c25_Click()
{
    forms::show(Window::Form2);
}

} // namespace photo_buttons
