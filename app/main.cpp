/*
 * Hands the window table to the forms runtime and returns its status.
 */
#include "forms.h"
#include "window_table.h"

int main(int argc, char **argv)
{
    return forms::runProgram(argc, argv, windowTable);
}
