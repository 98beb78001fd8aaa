#include "forms.h"
#include "platform.h"
#include "window_table.h"

int main(int argc, char **argv)
{
    platform::start(argc, argv);
    forms::Runtime runtime(windowTable);
    forms::show(Window::Form1);
    return forms::Runtime::run();
}
