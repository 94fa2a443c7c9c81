#include "app/windowprogram.h"
#include "cli/commandline.h"

int main(int argc, char *argv[])
{
    // Commands, --help and --version run here, on Qt Core alone: they work without a
    // display, never bind the port for a window, and never load the widget libraries.
    if (quenvo::isCommandLineRun(argc, argv))
        return quenvo::runCommandLine(argc, argv);
    return quenvo::startWindowProgram(argv);
}
