/*
 * Writes trace lines to one shared file, doing nothing while none is open; the static closer
 * closes it at normal exit.
 */
#include "log/Trace.h"

#include <cstdio>

namespace lumora::trace {

namespace {

std::FILE* file = nullptr;

struct Closer {
    ~Closer() { close(); }
} closer;

}  // namespace

bool open(const std::string& path) {
    close();
    // Binary mode keeps each newline a single byte on every platform.
    file = std::fopen(path.c_str(), "wb");
    return file != nullptr;
}

void close() {
    if (file == nullptr) return;
    std::fclose(file);
    file = nullptr;
}

bool on() {
    return file != nullptr;
}

void line(std::string_view text) {
    if (file == nullptr) return;
    std::fwrite(text.data(), 1, text.size(), file);
    std::fputc('\n', file);
}

}  // namespace lumora::trace
