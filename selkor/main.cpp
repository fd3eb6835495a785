// selkor: the console program; runs the interpreter's read-eval loop.
#include "engine/localStd.h"

int main(int argc, char** argv)
{
    (void)argc;
    localStd::argv0set(argv[0]);
    return 0;
}
