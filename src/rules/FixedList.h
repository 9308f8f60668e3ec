#pragma once
#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace lumora {

// A list with its capacity fixed at compile time: the table is a plain value that
// copies with one memcpy and never touches the heap. The subset of std::vector the
// rules use; pushing past the capacity is a fault of the caller (asserted), and the
// list stays full.
template <class T, std::size_t N>
class FixedList {
    static_assert(std::is_trivially_copyable_v<T>);
    static_assert(N <= 255, "the size is kept in one byte");

public:
    using value_type = T;
    using iterator = T*;
    using const_iterator = const T*;

    constexpr FixedList() = default;
    FixedList(std::initializer_list<T> items) {
        for (const T& item : items) push_back(item);
    }
    template <class It>
    FixedList(It first, It last) {
        for (; first != last; ++first) push_back(static_cast<T>(*first));
    }

    static constexpr std::size_t capacity() { return N; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    bool full() const { return size_ == N; }

    T& operator[](std::size_t i) {
        assert(i < size_);
        return items_.data_[i];
    }
    const T& operator[](std::size_t i) const {
        assert(i < size_);
        return items_.data_[i];
    }
    T& front() { return (*this)[0]; }
    const T& front() const { return (*this)[0]; }
    T& back() { return (*this)[size_ - 1]; }
    const T& back() const { return (*this)[size_ - 1]; }

    T* begin() { return items_.data(); }
    T* end() { return items_.data() + size_; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }

    bool push_back(const T& item) {
        assert(size_ < N);
        if (size_ >= N) return false;
        items_.data_[size_++] = item;
        return true;
    }
    void pop_back() {
        assert(size_ > 0);
        if (size_ > 0) --size_;
    }
    void clear() { size_ = 0; }
    // The items of another list of this type, copying only those in use.
    void assign(const FixedList& other) {
        std::copy(other.begin(), other.end(), items_.data());
        size_ = other.size_;
    }
    // Inserts before pos; false (and nothing changes) when full.
    bool insert(const T* pos, const T& item) {
        assert(size_ < N);
        if (size_ >= N) return false;
        const std::size_t at = static_cast<std::size_t>(pos - items_.data());
        T* items = items_.data();
        for (std::size_t i = size_; i > at; --i) items[i] = items[i - 1];
        items[at] = item;
        ++size_;
        return true;
    }
    void erase(const T* pos) {
        const std::size_t at = static_cast<std::size_t>(pos - items_.data());
        T* items = items_.data();
        for (std::size_t i = at; i + 1 < size_; ++i) items[i] = items[i + 1];
        --size_;
    }

    friend bool operator==(const FixedList& a, const FixedList& b) {
        if (a.size_ != b.size_) return false;
        if constexpr (sizeof(T) == 1 && N <= 16) {
            // A meld's or a hand's few cards: compared in place, not through a memcmp
            // call (the players compare the table's melds with their cache every turn).
            for (std::size_t i = 0; i < a.size_; ++i) {
                if (!(a.items_.data_[i] == b.items_.data_[i])) return false;
            }
            return true;
        } else {
            return std::equal(a.begin(), a.end(), b.begin());
        }
    }

private:
    // Left unconstructed: only the first size_ items are ever read, so a list made for
    // a moment (a move's events, a seat's view) costs no clearing of its spare room.
    union Storage {
        constexpr Storage() {}
        T data_[N];
        T* data() { return data_; }
        const T* data() const { return data_; }
    };
    Storage items_;
    std::uint8_t size_ = 0;
};

}  // namespace lumora
