/*
 * Hands the program's description to the forms runtime, whose result becomes the exit status.
 */
#include "forms/forms.h"
#include "program.h"

int main(int argc, char **argv)
{
    return forms::runProgram(argc, argv, fervolino::program);
}
