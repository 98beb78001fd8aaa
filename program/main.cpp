/*
 * Runs the linked program on the forms runtime, whose result becomes the exit status.
 */
#include "forms/program.h"

int main(int argc, char **argv)
{
    return forms::runProgram(argc, argv, forms::linkedProgram());
}
