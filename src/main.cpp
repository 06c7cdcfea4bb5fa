// The program: parses the options, builds the platform and hands control to the game.
#include <cstdio>

int main() {
    std::puts("quorbit");
    return 0;
}
