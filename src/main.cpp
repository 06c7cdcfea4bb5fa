// The program: parses the options, builds the platform and hands control to the game.
#include "platform/Program.h"

int main(int argc, char** argv) {
    // The game's one entry point; the shell's start-up takes the placeholder scene's place.
    return plat::runProgram(argc, argv, plat::startPlaceholderScene);
}
