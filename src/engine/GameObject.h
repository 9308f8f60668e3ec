#pragma once
// Scene objects and components.
//
// The scene is one tree under Engine::Root(), the 1920x1080 canvas. Parents own
// their children (std::unique_ptr); everybody else holds Handle<T> (weak).
// Children are drawn in order: a later sibling above an earlier one, children
// above their parent.
//
// Transform (RectTransform-like, y up, units = canvas pixels):
//   - the object's rectangle has `size`; its `pivot` (0..1 in each axis) is the
//     point the object is positioned, rotated and scaled about;
//   - `anchor` (0..1) names a point of the PARENT's rectangle; `localPosition`
//     is the offset of this object's pivot from that point, in parent space;
//   - world = parent.world * T(anchorPoint + localPosition) * R(rotation) * S(scale).
//   The root has pivot (0,0) and size 1920x1080, so world coordinates are canvas
//   coordinates, and a child with the default anchor (0.5,0.5) at localPosition
//   (0,0) sits at the centre of the screen. World matrices are cached and
//   recomputed lazily after a change (a dirty flag that reaches all descendants).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/Handle.h"
#include "engine/Math.h"

namespace engine {

class GameObject;
class Engine;

// Template -> copy, handed to components after cloning so references into the
// cloned subtree point at the copies (references elsewhere stay as they are).
class CloneMap {
public:
    void Add(const GameObject* original, GameObject* copy);
    // The copy of `original`, or `original` itself when it was not cloned.
    GameObject* Map(GameObject* original) const;
    Component* Map(Component* original) const;  // same index on the copied object
    template <typename T>
    Handle<T> Map(const Handle<T>& h) const {
        T* p = h.Get();
        if (!p) return h;
        if constexpr (std::is_same_v<T, GameObject>) {
            return Handle<T>(Map(p));
        } else {
            return Handle<T>(static_cast<T*>(Map(static_cast<Component*>(p))));
        }
    }

private:
    std::unordered_map<const GameObject*, GameObject*> map_;
};

// Base of everything attached to a scene object. Override the hooks you need.
// Components that want pointer events also derive from the handler interfaces
// in engine/Input.h (IPointerDownHandler, IDragHandler, ...).
class Component {
public:
    Component() = default;
    // Copies settings only; the copy belongs to no object until attached.
    Component(const Component& other) : enabled_(other.enabled_) {}
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    GameObject* gameObject() const { return owner_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Called once when attached (also on clones).
    virtual void Awake() {}
    // Called when the component becomes active and enabled: after Awake when
    // attached to an active object, and whenever it or an ancestor is switched
    // back on. OnDisable is the reverse (also before OnDestroy). Both run at
    // once inside the call that changes the state; see Engine.h.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    // Called once before the first Update this component gets.
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    // Called when the object (or this component) is destroyed, before memory is freed.
    virtual void OnDestroy() {}

    // True when the pointer should stop at this object (an Image with its
    // receive flag, or a game component that wants pointer events without an image).
    virtual bool ReceivesPointer() const { return false; }

    // After cloning: repoint references into the cloned subtree.
    virtual void RemapReferences(const CloneMap&) {}

    // What the drawing walk makes of it, asked of every component on screen each frame
    // (cheaper than finding the type).
    enum class DrawKind : uint8_t { None, Image, Text };
    virtual DrawKind drawKind() const { return DrawKind::None; }

    SlotId SlotOf() const { return slot_; }

private:
    friend class GameObject;
    friend class Engine;
    friend struct EngineState;
    friend Handle<GameObject> Instantiate(const GameObject&, GameObject*);
    // Calls OnEnable / OnDisable when IsActiveAndEnabled() differs from what was last told.
    void syncEnabled();
    // Destroyed or removed: OnDisable if it was still enabled.
    void disableForDestroy();
    GameObject* owner_ = nullptr;
    SlotId slot_{};
    bool enabled_ = true;
    bool enabledTold_ = false;  // OnEnable called, OnDisable not yet
    bool started_ = false;
    bool waitingStart_ = false;  // in the engine's list of components to Start
    uint64_t attachOrder_ = 0;   // Start runs in attach order
    // Which per-frame hooks the component's type overrides: only those get called
    // each frame, so the many components that never update cost nothing per frame.
    uint8_t hooks_ = kUpdateHook | kLateUpdateHook;
    std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;

public:
    static constexpr uint8_t kUpdateHook = 1;
    static constexpr uint8_t kLateUpdateHook = 2;
};

// The per-frame hooks type T overrides (an override changes the type of &T::Update).
template <typename T>
constexpr uint8_t FrameHooksOf() {
    uint8_t hooks = 0;
    if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
        hooks |= Component::kUpdateHook;
    if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
        hooks |= Component::kLateUpdateHook;
    return hooks;
}

class GameObject {
public:
    // New object under `parent` (the canvas root when null), as its last child.
    static Handle<GameObject> Create(std::string name = "GameObject", GameObject* parent = nullptr);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    SlotId SlotOf() const { return slot_; }

    const std::string& name() const { return name_; }
    void SetName(std::string name);
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }

    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    // Switching an object off or on calls OnDisable / OnEnable of the components
    // in its subtree whose state changes.
    void SetActive(bool active);

    // --- hierarchy -------------------------------------------------------
    GameObject* parent() const { return parent_; }
    // Moves this object under `parent` (canvas root when null) as the last child.
    // With keepWorld the world position, rotation and scale stay where they are.
    void SetParent(GameObject* parent, bool keepWorld = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    // The children in drawing order, for walks that visit them all (the hit test).
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped to the valid range
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    bool IsChildOf(const GameObject* ancestor) const;  // also true for itself

    // Among descendants: a path of child names "a/b/c" (direct children at
    // each step, inactive ones included), like a file path.
    Handle<GameObject> Find(std::string_view path) const;
    // Any descendant (depth first, inactive included) with this name.
    Handle<GameObject> FindDeep(std::string_view name) const;

    // --- transform -------------------------------------------------------
    Vec2 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec2 p);
    Vec2 position() const;  // world position of the pivot
    void SetPosition(Vec2 world);
    float localRotation() const { return rotation_; }  // degrees about z, counter-clockwise
    void SetLocalRotation(float degrees);
    float rotation() const;  // world z rotation (degrees)
    void SetRotation(float worldDegrees);
    Vec2 localScale() const { return scale_; }
    void SetLocalScale(Vec2 s);
    void SetLocalScale(float s) { SetLocalScale({s, s}); }
    Vec2 lossyScale() const;  // world scale, ignoring shear
    Vec2 size() const { return size_; }
    void SetSize(Vec2 s);
    Vec2 anchor() const { return anchor_; }
    void SetAnchor(Vec2 a);
    Vec2 pivot() const { return pivot_; }
    void SetPivot(Vec2 p);

    // Local -> canvas.
    const Affine2& worldMatrix() const;
    // The rectangle in local space (pivot at the origin).
    Vec2 rectMin() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y}; }
    Vec2 rectMax() const { return {(1 - pivot_.x) * size_.x, (1 - pivot_.y) * size_.y}; }
    // Corners in canvas coordinates: bottom-left, bottom-right, top-right, top-left.
    void WorldCorners(Vec2 out[4]) const;
    bool ContainsWorldPoint(Vec2 canvasPoint) const;

    // --- components ------------------------------------------------------
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args);
    template <typename T>
    T* GetComponent() const;
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponents(std::vector<T*>& out) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Takes one component off at once (handles to it read dead); its OnDestroy
    // and freeing follow at the end of the frame, like objects.
    void RemoveComponent(Component* c);

    // --- global searches (active objects only, depth first from the root) --
    static Handle<GameObject> FindGlobal(std::string_view nameOrPath);
    static Handle<GameObject> FindWithTag(std::string_view tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    bool IsDestroyed() const { return destroyed_; }

private:
    friend class Engine;
    friend struct EngineState;
    friend Handle<GameObject> Instantiate(const GameObject&, GameObject*);
    friend void Destroy(GameObject*, float);
    explicit GameObject(std::string name);

    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    Component* attach(std::unique_ptr<Component> c, Cloner cloner, uint8_t hooks);
    // No Awake yet.
    Component* attachCopy(std::unique_ptr<Component> c, Cloner cloner, uint8_t hooks);
    void markDestroyed();
    void callOnDisable();
    void callOnDestroy();
    void syncEnabledTree();
    void markDirty();
    void recomputeWorld() const;
    Vec2 anchorPoint() const;  // anchor in parent's local space
    std::unique_ptr<GameObject> detach();
    void adopt(std::unique_ptr<GameObject> child, int index);

    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool destroyed_ = false;
    SlotId slot_{};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec2 localPosition_{};
    float rotation_ = 0.0f;
    Vec2 scale_{1, 1};
    Vec2 size_{100, 100};
    Vec2 anchor_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Affine2 world_{};
    mutable bool worldDirty_ = true;
};

// Deep copy of `original` (children and components) under `parent` (canvas root
// when null), as its last child; same local transform. Components are copied
// with their copy constructor; one that cannot be copied is left out with a warning.
Handle<GameObject> Instantiate(const GameObject& original, GameObject* parent = nullptr);

// Removes the object from the scene at once: handles read dead, Find no longer
// sees it, its tweens, delayed calls and routines end. Its memory (and the
// OnDestroy hooks) go at the end of the current frame, so pointers held by the
// code running right now stay valid until then. With a delay, all of that
// happens once `seconds` of game time have passed. A null pointer is ignored.
void Destroy(GameObject* object, float seconds = 0.0f);
void Destroy(const Handle<GameObject>& object, float seconds = 0.0f);

// --- templates -----------------------------------------------------------

namespace detail {
// GetComponent asks "is this component a T?" of every component it passes, many
// times a frame; the answer depends only on the component's dynamic type. A few
// answers per T are kept (the type, and where the T sits inside it, as
// dynamic_cast found), so the RTTI walk runs once per pair of types.
struct CastMemo {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool is = false;
};

template <typename T>
T* componentAs(Component* c) {
    constexpr unsigned kSize = 8;
    thread_local CastMemo memo[kSize];
    thread_local unsigned next = 0;
    const std::type_info* type = &typeid(*c);
    for (const CastMemo& m : memo) {
        if (m.type != type) continue;
        return m.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + m.offset) : nullptr;
    }
    T* t = dynamic_cast<T*>(c);
    const std::ptrdiff_t offset =
        t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : 0;
    memo[next++ % kSize] = CastMemo{type, offset, t != nullptr};
    return t;
}
}  // namespace detail

template <typename T, typename... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    std::unique_ptr<Component> (*cloner)(const Component&) = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T*>(
        attach(std::make_unique<T>(std::forward<Args>(args)...), cloner, FrameHooksOf<T>()));
}

template <typename T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (auto* t = detail::componentAs<T>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
        if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <typename T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* t = detail::componentAs<T>(c.get())) out.push_back(t);
    }
}

}  // namespace engine
