#include <cstdio>

#include "AppOptions.h"

int runDealPrint(const AppOptions&) {
    std::puts("Lumora: the deal printer is not built yet.");
    return 0;
}
