/*
 * Passes the command line to RosterwrightMain and returns its result as exit code.
 */
#include "Rosterwright.h"

int main(int argc, char** argv)
{
    return RosterwrightMain(argc, argv);
}
