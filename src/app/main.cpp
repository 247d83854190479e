/*
 * Hands the command line to runProgram and returns its exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return trv::runProgram(argc, argv);
}
