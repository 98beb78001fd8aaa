// The program that this build links.
#include "program.h"

const forms::Program &forms::linkedProgram()
{
    return fervolino::program;
}
