// The settings file reader against any document: it loads without crashing or
// hanging, every key reads in every type, what it kept can always be saved, and a
// second load of the saved document gives the same values with nothing dropped.
// The document is read and written as the file store does, without the file's own
// system calls (they cost more than the rest and depend on nothing in the text).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/JsonFileStore.h"
#include "log/Log.h"

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "settings fuzz: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    lumora::log::setSink([](lumora::log::Level, std::string_view) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using engine::JsonFileStore;
    const std::string text(reinterpret_cast<const char*>(data), size);
    JsonFileStore first{JsonFileStore::InMemory{}};
    const bool read = first.ReadDocument(text);
    if (!read && !(first.values().empty() && first.foreignValues().empty())) {
        fail("a refused document left values behind");
    }
    for (const auto& [key, value] : first.values()) {
        if (!first.HasKey(key)) fail("a loaded key is missing");
        (void)first.GetInt(key, -1);
        (void)first.GetFloat(key, -1.0f);
        (void)first.GetString(key, "absent");
        if (first.KeysWithPrefix(key).empty()) fail("a key is not listed under itself");
    }
    for (const auto& [key, kept] : first.foreignValues()) {
        if (first.HasKey(key) || first.GetInt(key, -1) != -1) fail("a foreign value reads");
    }
    // What the store kept must always be writable.
    const auto saved = first.WriteDocument();
    if (!saved) fail("what the store kept could not be saved");

    JsonFileStore second{JsonFileStore::InMemory{}};
    if (!second.ReadDocument(*saved)) fail("the saved document was refused");
    if (!second.droppedKeys().empty()) fail("the saved document lost an entry");
    if (second.values() != first.values()) fail("a value changed on the way through the file");
    if (second.foreignValues() != first.foreignValues()) {
        fail("a foreign value changed on the way through the file");
    }
    // And it is a fixed point: saving again writes the same bytes.
    if (second.WriteDocument() != saved) fail("a second save wrote another document");
    return 0;
}
