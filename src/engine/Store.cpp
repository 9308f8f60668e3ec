#include "engine/Store.h"

namespace engine {

bool MemoryStore::HasKey(const std::string& key) const {
    return values_.count(key) > 0;
}

int MemoryStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : defaultValue;
}

float MemoryStore::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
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
    if (values_.erase(key) > 0) changed();
}

void MemoryStore::DeleteAll() {
    if (values_.empty()) return;
    values_.clear();
    changed();
}

namespace {
MemoryStore& builtIn() {
    static MemoryStore store;
    return store;
}
KeyValueStore*& installed() {
    static KeyValueStore* store = nullptr;
    return store;
}
}  // namespace

KeyValueStore& Storage() {
    KeyValueStore* s = installed();
    return s ? *s : builtIn();
}

void SetStorage(KeyValueStore* store) {
    installed() = store;
}

}  // namespace engine
