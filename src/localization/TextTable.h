#pragma once
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lumora {

// One language's texts by key. Entries keep the order they were added in, so a
// reverse look-up finds the first key with a given text, as the tables are written.
class TextTable {
  public:
    using Entry = std::pair<std::string, std::string>;

    // Adds a new key; a key that is already there keeps its first text and false is returned.
    bool Add(std::string key, std::string text);
    const std::string* Find(std::string_view key) const;
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const std::vector<Entry>& entries() const { return entries_; }

  private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace lumora
