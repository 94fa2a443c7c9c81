#include "app/windowprogram.h"
#include "cli/commandline.h"

int main(int argc, char *argv[])
{
    // The window opens for no arguments at all. Anything else is the command line's to run
    // or to refuse: commands, --help and --version run on Qt Core alone, work without a
    // display, never bind the port for a window and never load the widget libraries.
    if (argc > 1)
        return quenvo::runCommandLine(argc, argv);
    if (!quenvo::windowHasDisplay())
        return quenvo::windowWithoutDisplay(argc, argv);
    return quenvo::startWindowProgram(argv);
}
