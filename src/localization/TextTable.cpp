/*
 * Appends entries to a vector and finds them through a map from key to position.
 */
#include "localization/TextTable.h"

namespace lumora {

bool TextTable::Add(std::string key, std::string text) {
    if (index_.find(key) != index_.end()) {
        return false;
    }
    // The size before the append is the new entry's position.
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(text));
    return true;
}

const std::string* TextTable::Find(std::string_view key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &entries_[it->second].second;
}

}  // namespace lumora
