/*
 * Keeps int, float and string values under string keys in memory and picks the store that
 * `Storage()` hands out. Reads fall back to the caller's default when the key is missing or its
 * value does not fit the type asked for. Writes replace value and type together and then call
 * `changed()`, as do deletions that remove something.
 */
#include "engine/Store.h"

#include <cmath>
#include <limits>

namespace engine {

bool MemoryStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* v = std::get_if<int>(&it->second)) return *v;
    // A whole float (a hand-written "5.0") is that number; a fraction is no count,
    // option or marker the game keeps, so it reads like a value of another type.
    if (const float* f = std::get_if<float>(&it->second)) {
        // In double the int limits are exact, while as a float the upper one would round up to
        // 2147483648 and let that value through. So 5.0 gives 5, and 5.5, NaN and infinities give
        // the default.
        const double d = *f;
        if (d == std::trunc(d) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max()) {
            return static_cast<int>(d);
        }
    }
    return defaultValue;
}

float MemoryStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const float* v = std::get_if<float>(&it->second)) return *v;
    // An integer is a number too: "Volume": 0 written by hand means 0.0.
    if (const int* i = std::get_if<int>(&it->second)) return static_cast<float>(*i);
    return defaultValue;
}

std::string MemoryStore::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : defaultValue;
}

void MemoryStore::SetInt(const std::string& key, int value) {
    values_[key] = value;
    changed();
}

void MemoryStore::SetFloat(const std::string& key, float value) {
    values_[key] = value;
    changed();
}

void MemoryStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    changed();
}

void MemoryStore::DeleteKey(const std::string& key) {
    // Deleting an absent key is not reported as a change.
    if (values_.erase(key) > 0) changed();
}

void MemoryStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed();
}

std::vector<std::string> MemoryStore::KeysWithPrefix(const std::string& prefix) const {
    std::vector<std::string> keys;
    // Keys are sorted, so those sharing a prefix sit together: for "ab" among "aa", "ab1", "abc",
    // "b" the walk starts at "ab1" and stops at "b". An empty prefix returns all keys.
    for (auto it = values_.lower_bound(prefix); it != values_.end(); ++it) {
        if (it->first.compare(0, prefix.size(), prefix) != 0) break;
        keys.push_back(it->first);
    }
    return keys;
}

namespace {
MemoryStore& builtIn() {
    static MemoryStore store;
    return store;
}
// Returns a reference to the pointer itself, so SetStorage can assign through it.
KeyValueStore*& installed() {
    static KeyValueStore* store = nullptr;
    return store;
}
}  // namespace

KeyValueStore& Storage() {
    KeyValueStore* s = installed();
    return s ? *s : builtIn();
}

// The store is not owned and must outlive its use here. Passing nullptr brings the built-in store
// back; no values are carried over.
void SetStorage(KeyValueStore* store) {
    installed() = store;
}

}  // namespace engine
