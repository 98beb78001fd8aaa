#include "forms.h"
#include "platform.h"
#include "window_table.h"

int main(int argc, char **argv)
{
    platform::start(argc, argv);
    int status = 0;
    {
        forms::Runtime runtime(windowTable);
        forms::show(Window::Form1);
        status = forms::Runtime::run();
    }
    platform::stop();
    return status;
}
