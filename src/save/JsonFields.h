#pragma once
// Strict reading of the saved files' JSON objects: every field named once, each of its
// type and range, no field missing and none unknown. The first fault is kept as the
// reason; nothing throws. Only the save folder's own files use it.
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace lumora::save::json {

using Json = nlohmann::ordered_json;

class Fields {
public:
    Fields(const Json& object, std::string path, std::string* error)
        : object_(object), path_(std::move(path)), error_(error) {
        if (!object_.is_object()) fail((path_.empty() ? "the document" : path_) + " is not an object");
    }

    bool ok() const { return error_->empty(); }
    void fail(const std::string& why) {
        if (error_->empty()) *error_ = why;
    }
    std::string where(const char* name) const {
        return path_.empty() ? std::string(name) + (*name ? " " : "") : path_ + "." + name + " ";
    }

    // The field itself, or null (and the fault kept) when it is missing.
    const Json* find(const char* name) {
        if (!ok() || !object_.is_object()) return nullptr;
        names_.push_back(name);
        const auto it = object_.find(name);
        if (it == object_.end()) {
            fail("field " + where(name) + "is missing");
            return nullptr;
        }
        return &*it;
    }

    template <class Int>
    void integer(const char* name, Int& out, long long low, long long high) {
        if (const Json* j = find(name)) readInteger(*j, out, low, high, where(name));
    }
    void unsignedInteger(const char* name, std::uint64_t& out) {
        const Json* j = find(name);
        if (j == nullptr) return;
        if (!j->is_number_unsigned() && !(j->is_number_integer() && j->get<std::int64_t>() >= 0))
            return fail(where(name) + "is not a whole number of 0 or more");
        out = j->get<std::uint64_t>();
    }
    void boolean(const char* name, bool& out) {
        const Json* j = find(name);
        if (j == nullptr) return;
        if (!j->is_boolean()) return fail(where(name) + "is not true or false");
        out = j->get<bool>();
    }
    void string(const char* name, std::string& out, std::size_t maxBytes) {
        const Json* j = find(name);
        if (j == nullptr) return;
        readString(*j, out, maxBytes, where(name));
    }
    // A list of at most maxItems entries, each read by item(entry, index path).
    template <class Item>
    void list(const char* name, std::size_t maxItems, Item item) {
        const Json* j = find(name);
        if (j == nullptr) return;
        if (!j->is_array()) return fail(where(name) + "is not a list");
        if (j->size() > maxItems)
            return fail(where(name) + "has " + std::to_string(j->size()) + " entries, more than " +
                        std::to_string(maxItems));
        for (std::size_t i = 0; i < j->size() && ok(); ++i)
            item((*j)[i], path_ + (path_.empty() ? "" : ".") + name + "[" + std::to_string(i) + "]");
    }

    // After the fields: the object holds no others (a misspelt field is not ignored).
    void finish() {
        if (!ok() || !object_.is_object() || object_.size() == names_.size()) return;
        for (const auto& item : object_.items()) {
            bool known = false;
            for (const char* n : names_) known = known || item.key() == n;
            if (!known) return fail("unknown field " + where(item.key().c_str()));
        }
    }

    template <class Int>
    void readInteger(const Json& j, Int& out, long long low, long long high,
                     const std::string& at) {
        if (!j.is_number_integer()) return fail(at + "is not a whole number");
        if (j.is_number_unsigned() && j.get<std::uint64_t>() > static_cast<std::uint64_t>(high))
            return fail(at + "is out of range");
        const long long v = j.get<std::int64_t>();
        if (v < low || v > high)
            return fail(at + std::to_string(v) + " is out of range " + std::to_string(low) +
                        ".." + std::to_string(high));
        out = static_cast<Int>(v);
    }
    void readString(const Json& j, std::string& out, std::size_t maxBytes, const std::string& at) {
        if (!j.is_string()) return fail(at + "is not a string");
        const std::string& s = j.get_ref<const std::string&>();
        if (s.size() > maxBytes)
            return fail(at + "is longer than " + std::to_string(maxBytes) + " bytes");
        out = s;
    }

private:
    const Json& object_;
    std::string path_;
    std::string* error_;
    std::vector<const char*> names_;
};

}  // namespace lumora::save::json
