#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace engine {

class GameObject;
class Component;

// Weak references to scene objects and components.
//
// Every live object and component sits in a slot of one process-wide table.
// A handle keeps the slot index and the slot's generation; destroying the
// thing bumps the generation, so every handle to it reads as dead from then on
// while the slot is reused for something new. Handles own nothing and never
// keep a destroyed object alive.
struct SlotId {
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 never names a live slot
    constexpr bool operator==(const SlotId&) const = default;
    constexpr bool IsNull() const { return generation == 0; }
};

namespace slots {
SlotId Acquire(void* thing);
void Release(SlotId id);

// The table itself, read inline: handles are resolved all the time.
struct Slot {
    void* thing = nullptr;
    uint32_t generation = 1;
};
struct View {
    const Slot* slots = nullptr;
    size_t count = 0;
};
extern View current;  // kept up to date by Acquire

// nullptr once released
inline void* Resolve(SlotId id) {
    if (id.index >= current.count) return nullptr;
    const Slot& s = current.slots[id.index];
    return s.generation == id.generation ? s.thing : nullptr;
}
}  // namespace slots

//
// Create, Find, Raycast and Instantiate hand out handles, so a scene field keeps
// one by default: `Handle<GameObject> deck = GameObject::Create("Deck");`. A
// handle reads like a pointer (->, *, if (h), h == nullptr is true once dead) and
// converts to T* where code needs a plain pointer for the moment; that pointer is
// null once the thing is gone, and must not be kept.
template <typename T>
class Handle {
public:
    constexpr Handle() = default;
    constexpr Handle(std::nullptr_t) {}  // NOLINT
    // NOLINTNEXTLINE: implicit on purpose, pointers convert to handles
    Handle(T* thing);

    // Slots hold GameObject* or Component* (as void*); cast back through the base.
    T* Get() const {
        void* p = slots::Resolve(id_);
        if constexpr (std::is_same_v<std::remove_cv_t<T>, GameObject>) {
            return static_cast<T*>(p);
        } else {
            return p ? static_cast<T*>(static_cast<Component*>(p)) : nullptr;
        }
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    operator T*() const { return Get(); }  // NOLINT: for code that takes a plain pointer
    explicit operator bool() const { return Get() != nullptr; }
    bool IsAlive() const { return Get() != nullptr; }
    SlotId Id() const { return id_; }
    void Reset() { id_ = {}; }

    // Two handles are equal when they name the same slot and generation.
    bool operator==(const Handle& o) const { return id_ == o.id_; }
    // Against a pointer: what the handle points at now (null once dead).
    friend bool operator==(const Handle& h, T* p) { return h.Get() == p; }
    friend bool operator==(const Handle& h, std::nullptr_t) { return h.Get() == nullptr; }

private:
    SlotId id_{};
};

template <typename T>
Handle<T>::Handle(T* thing) : id_(thing ? thing->SlotOf() : SlotId{}) {}

// A part of a component: an object the component holds as a member (the table
// controller's rack, say). It reads as null once the component is gone, like a
// handle, so a tween or timer that outlives the component never reaches its parts.
template <typename T>
class PartHandle {
public:
    PartHandle() = default;
    PartHandle(Component* owner, T* part) : owner_(owner), part_(part) {}
    T* Get() const { return owner_.Get() ? part_ : nullptr; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }

private:
    Handle<Component> owner_;
    T* part_ = nullptr;
};

}  // namespace engine
