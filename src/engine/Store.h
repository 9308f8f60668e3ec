#pragma once
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine {

// Typed key-value store of the stored settings. Reading an absent key, or a key
// that holds another type, gives the default (0, 0.0 or ""). Numbers are numbers:
// an int reads as a float, and a float with no fraction reads as an int (a float
// with a fraction, or outside the int range, gives the default). Strings are never
// read as numbers, nor numbers as strings.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual bool HasKey(const std::string& key) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue = 0) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(const std::string& key,
                                  const std::string& defaultValue = "") const = 0;

    virtual void SetInt(const std::string& key, int value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    // The keys that begin with `prefix`, in key order (a store of entries such as
    // a leaderboard's lists them this way).
    virtual std::vector<std::string> KeysWithPrefix(const std::string& prefix) const = 0;
};

// Values kept in memory only: the default store, and the one tests use.
class MemoryStore : public KeyValueStore {
public:
    using Value = std::variant<int, float, std::string>;

    bool HasKey(const std::string& key) const override;
    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0.0f) const override;
    std::string GetString(const std::string& key,
                          const std::string& defaultValue = "") const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    std::vector<std::string> KeysWithPrefix(const std::string& prefix) const override;

    const std::map<std::string, Value>& values() const { return values_; }

protected:
    // Called after every change; the file store writes itself out here.
    virtual void changed() {}
    std::map<std::string, Value> values_;
};

// The store the game reads and writes. A MemoryStore until the app installs the
// file store; tests install their own. The caller keeps ownership.
KeyValueStore& Storage();
void SetStorage(KeyValueStore* store);  // nullptr restores the built-in memory store

}  // namespace engine
