#include <cstdio>

#include "AppOptions.h"

int runEngineDemo(const AppOptions&) {
    std::fputs("Lumora: the engine demo is not built yet.\n", stderr);
    return 1;
}
