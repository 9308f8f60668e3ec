/*
 * Builds and changes the scene tree: parents own their children and objects own their components,
 * while other code refers to both through handles made of a slot index and a generation.
 * Destroying or removing something raises its slot's generation at once, so handles go dead, but
 * the memory waits in the engine's lists because its code may still be running. Every change of
 * activity ends in syncEnabled, which compares the present state with the one the component was
 * last told. Transform setters only mark the subtree dirty, and matrices are rebuilt when read.
 * The slot table and the name index are shared by all engines in the process.
 */
#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>

#include "log/Log.h"
#include "engine/EngineState.h"

namespace engine {

// --- slot table ------------------------------------------------------------

namespace {
// The free list works as a stack: the slot released last is handed out first, under the generation
// Release left on it.
struct SlotTable {
    std::vector<slots::Slot> slots;
    std::vector<uint32_t> free;
};
// Never destroyed: handles may be resolved while static objects go away.
SlotTable& table() {
    static SlotTable* t = new SlotTable();
    return *t;
}
}  // namespace

namespace slots {
View current;

SlotId Acquire(void* thing) {
    SlotTable& t = table();
    uint32_t index;
    if (!t.free.empty()) {
        index = t.free.back();
        t.free.pop_back();
    } else {
        index = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
        // push_back may move the array, and `current` holds a raw pointer and length into it, so
        // it is refreshed right after growth. Reusing a free slot changes neither.
        current = {t.slots.data(), t.slots.size()};
    }
    t.slots[index].thing = thing;
    return {index, t.slots[index].generation};
}

// A second release with the same id does nothing, and the destructors count on that: destroying or
// removing already released their slots. Example: Release({5, 3}) leaves slot 5 at generation 4;
// when {5, 3} comes again, 3 no longer matches and the call returns, even if the slot now belongs
// to something else.
void Release(SlotId id) {
    SlotTable& t = table();
    if (id.IsNull() || id.index >= t.slots.size()) return;
    Slot& s = t.slots[id.index];
    if (s.generation != id.generation) return;
    s.thing = nullptr;
    // Generation 0 is reserved for "no slot"; skip it on wrap-around.
    if (++s.generation == 0) s.generation = 1;
    t.free.push_back(id.index);
}
}  // namespace slots

// --- components --------------------------------------------------------------

Component::~Component() {
    slots::Release(slot_);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && owner_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (!slots::Resolve(slot_)) return;  // removed or destroyed: nothing more to tell
    syncEnabled();
}

// enabledTold_ is the state the last hook reported. Comparing against it lets callers run this
// whenever the state may have changed: OnEnable and OnDisable strictly alternate, and a call
// without a change runs neither.
void Component::syncEnabled() {
    const bool now = IsActiveAndEnabled();
    // Both flags must be clear, so a component that waits for Start or has already had it is not
    // queued again when it is switched off and on.
    if (now && !started_ && !waitingStart_) State().QueueStart(this);
    if (now == enabledTold_) return;
    // Stored before the hook runs, because the hook may change the state again. If OnEnable calls
    // SetEnabled(false), the nested call sees true here, compares it with false and runs
    // OnDisable.
    enabledTold_ = now;
    if (now) {
        OnEnable();
    } else {
        OnDisable();
    }
}

// Used once the slots are released and SetEnabled no longer reaches syncEnabled. The flag alone
// decides: a component whose last hook was not OnEnable gets no OnDisable, and a second call does
// nothing.
void Component::disableForDestroy() {
    if (!enabledTold_) return;
    enabledTold_ = false;
    OnDisable();
}

// --- clone map -------------------------------------------------------------

void CloneMap::Add(const GameObject* original, GameObject* copy) {
    map_[original] = copy;
}

// An object outside the cloned tree comes back unchanged, so a copy goes on pointing at things it
// shares with the original, and just the references inside the tree move to the new objects.
GameObject* CloneMap::Map(GameObject* original) const {
    auto it = map_.find(original);
    return it == map_.end() ? original : it->second;
}

// The lookup goes through the owner, since only objects are recorded. Null, a component without an
// owner and one whose owner was not cloned come back as they are.
Component* CloneMap::Map(Component* original) const {
    if (!original || !original->gameObject()) return original;
    GameObject* owner = original->gameObject();
    auto it = map_.find(owner);
    if (it == map_.end()) return original;
    const auto& from = owner->components();
    const auto& to = it->second->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i) {
        if (from[i].get() == original) return to[i].get();
    }
    return original;
}

// --- name index ----------------------------------------------------------------

// Every object by name, so a global search by name looks at the few objects that
// carry it instead of walking the whole scene (the game searches every frame).
namespace {
// is_transparent, together with std::equal_to<>, lets find() take a string_view directly, so a
// search builds no temporary std::string. It relies on a string and a view of the same text having
// equal hashes, which the standard library guarantees.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using NameIndex =
    std::unordered_map<std::string, std::vector<GameObject*>, NameHash, std::equal_to<>>;
NameIndex& nameIndex() {
    static NameIndex* index = new NameIndex();  // outlives every static engine
    return *index;
}
void indexName(GameObject* o) {
    nameIndex()[o->name()].push_back(o);
}
// Finds the list through the object's current name, so it must run before name_ changes. Empty
// lists are erased, or every name ever used would stay in the index.
void unindexName(GameObject* o) {
    NameIndex& index = nameIndex();
    auto it = index.find(std::string_view(o->name()));
    if (it == index.end()) return;
    auto& list = it->second;
    std::erase(list, o);
    if (list.empty()) index.erase(it);
}
}  // namespace

// --- objects -----------------------------------------------------------------

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    slot_ = slots::Acquire(this);
    indexName(this);
}

GameObject::~GameObject() {
    // Components go before children, mirroring how they were built.
    components_.clear();
    children_.clear();
    unindexName(this);
    slots::Release(slot_);
}

void GameObject::SetName(std::string name) {
    if (name == name_) return;
    unindexName(this);
    name_ = std::move(name);
    indexName(this);
}

// With no parent given, the object goes under the current engine's canvas root. It becomes the
// last sibling, so it is drawn after the siblings already there. The tree owns it; the caller gets
// a handle.
Handle<GameObject> GameObject::Create(std::string name, GameObject* parent) {
    if (!parent) parent = Engine::Current().Root();
    std::unique_ptr<GameObject> obj(new GameObject(std::move(name)));
    GameObject* raw = obj.get();
    parent->adopt(std::move(obj), parent->childCount());
    return raw;
}

void GameObject::SetActive(bool active) {
    if (active_ == active) return;
    const bool was = activeInHierarchy();
    active_ = active;
    // Hooks are due only if the effective state changed. Switching on a child of an inactive
    // parent sets its own flag, but it was and stays inactive in the hierarchy, so nothing is
    // called until the parent is switched on.
    if (was != activeInHierarchy()) syncEnabledTree();
}

void GameObject::syncEnabledTree() {
    // Handles first: a hook may switch, add, remove or destroy things in the subtree.
    // One list serves every call (objects are switched on and off all the time): a
    // hook that switches another subtree works on the part above `base` and gives
    // it back before this call reads on.
    static std::vector<Handle<Component>> all;
    static std::vector<const GameObject*> stack;
    // Example: an outer call that lists 3 components has base 0 and end 3. A hook's nested call
    // starts at base 3 and cuts the list back to 3, leaving entries 0 to 2 intact. The loop below
    // keeps indices, not references, because nested growth may move the vector.
    const size_t base = all.size();
    const size_t stackBase = stack.size();
    stack.push_back(this);
    while (stack.size() > stackBase) {
        const GameObject* o = stack.back();
        stack.pop_back();
        for (const auto& c : o->components_) all.emplace_back(c.get());
        // Children in order: pushed last to first.
        for (size_t i = o->children_.size(); i-- > 0;) stack.push_back(o->children_[i].get());
    }
    const size_t end = all.size();
    for (size_t i = base; i < end; ++i) {
        // A component removed or destroyed by an earlier hook reads null and is skipped. One added
        // by a hook is not in this list; attach syncs it itself.
        if (Component* c = all[i].Get()) c->syncEnabled();
    }
    all.resize(base);
}

// A destroyed object counts as inactive, and so does everything below it, even while the memory
// still exists.
bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (!o->active_ || o->destroyed_) return false;
    }
    return true;
}

GameObject* GameObject::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)].get();
}

int GameObject::GetSiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i) {
        if (sib[i].get() == this) return static_cast<int>(i);
    }
    return 0;
}

void GameObject::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    int from = GetSiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == to) return;
    // The pointer is moved out first, so erase drops an empty entry and not the object. `to` is
    // the final index, counted after the removal: moving A to 2 in A B C D leaves B C D, then
    // gives B C A D.
    auto self = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + to, std::move(self));
}

void GameObject::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount() - 1);
}

// An object counts as a child of itself. SetParent relies on this to refuse the object itself as
// its new parent.
bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (o == ancestor) return true;
    }
    return false;
}

// Ownership passes to the caller, and dropping the result would free the whole subtree. Cached
// matrices are not marked dirty here; adopt does that under the new parent.
std::unique_ptr<GameObject> GameObject::detach() {
    if (!parent_) return nullptr;
    auto& sib = parent_->children_;
    for (auto it = sib.begin(); it != sib.end(); ++it) {
        if (it->get() == this) {
            std::unique_ptr<GameObject> self = std::move(*it);
            sib.erase(it);
            parent_ = nullptr;
            return self;
        }
    }
    return nullptr;
}

void GameObject::adopt(std::unique_ptr<GameObject> child, int index) {
    child->parent_ = this;
    index = std::clamp(index, 0, childCount());
    GameObject* raw = child.get();
    children_.insert(children_.begin() + index, std::move(child));
    raw->worldDirty_ = false;  // force the propagation below to reach the subtree
    raw->markDirty();
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (!parent) parent = Engine::Current().Root();
    // An object without a parent is refused too, which keeps the canvas root at the top of its
    // tree.
    if (parent == parent_ || destroyed_ || !parent_) return;
    if (parent->IsChildOf(this)) {
        lumora::log::warning("SetParent: an object cannot become a child of its own subtree");
        return;
    }
    // World values must be read before detach, while the old ancestors still contribute to them.
    Vec2 pos = position();
    float rot = rotation();
    Vec2 lossy = lossyScale();
    const bool was = activeInHierarchy();
    std::unique_ptr<GameObject> self = detach();
    parent->adopt(std::move(self), parent->childCount());
    if (keepWorld) {
        // The local scale is what remains after the new parent's share: a world scale of 2 under a
        // parent of scale 4 becomes 0.5. An axis on which the parent has scale 0 gets 0 instead of
        // a division by zero.
        Vec2 ps = parent->lossyScale();
        scale_ = {ps.x != 0 ? lossy.x / ps.x : 0, ps.y != 0 ? lossy.y / ps.y : 0};
        rotation_ = rot - parent->rotation();
        markDirty();
        SetPosition(pos);
    }
    // Done last, so the hooks see the new parent and the final transform.
    if (was != activeInHierarchy()) syncEnabledTree();
}

// Takes the first child with a matching name on each level, active or not, and never goes back to
// try a later one of the same name. Empty parts are skipped, so "/a//b" reads as "a/b"; an empty
// path finds nothing.
Handle<GameObject> GameObject::Find(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const auto& c : cur->children_) {
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        }
        cur = next;
    }
    return cur == this ? nullptr : const_cast<GameObject*>(cur);
}

// Searches depth first, a child before its own subtree and the subtree before the next sibling.
// Inactive objects are found too; the object itself is not considered.
Handle<GameObject> GameObject::FindDeep(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (GameObject* g = c->FindDeep(name)) return g;
    }
    return nullptr;
}

namespace {
// The chain from the root down to `o`, root first.
void pathFromRoot(GameObject* o, std::vector<GameObject*>& out) {
    out.clear();
    for (; o; o = o->parent()) out.push_back(o);
    std::reverse(out.begin(), out.end());
}

// True when `a` comes before `b` in a depth-first walk (a parent before its children).
bool visitedBefore(GameObject* a, GameObject* b) {
    static std::vector<GameObject*> pa, pb;
    pathFromRoot(a, pa);
    pathFromRoot(b, pb);
    // Skips the ancestors both share. The first pair that differs has a common parent, so its
    // sibling order decides: for root/P/x and root/Q/y, P is compared with Q. This needs both
    // objects under one root, which findActive checks first.
    size_t i = 0;
    while (i < pa.size() && i < pb.size() && pa[i] == pb[i]) ++i;
    if (i == pa.size()) return true;   // a is an ancestor of b
    if (i == pb.size()) return false;  // b is an ancestor of a
    return pa[i]->GetSiblingIndex() < pb[i]->GetSiblingIndex();
}

// The name index also holds other engines' objects and those already detached by Destroy, so a
// match must be traced up to this root.
bool underRoot(const GameObject* o, const GameObject* root) {
    while (o->parent()) o = o->parent();
    return o == root;
}

// The first active object named `name` in a depth-first walk from the root (the
// root itself not included).
GameObject* findActive(GameObject* root, std::string_view name) {
    const NameIndex& index = nameIndex();
    auto it = index.find(name);
    if (it == index.end()) return nullptr;
    GameObject* best = nullptr;
    // The list is in the order objects were created or renamed, not in tree order, so each
    // candidate is compared with the best one so far.
    for (GameObject* o : it->second) {
        if (o == root || !o->activeInHierarchy() || !underRoot(o, root)) continue;
        if (!best || visitedBefore(o, best)) best = o;
    }
    return best;
}
// Inactive children are skipped with their whole subtree, so checking activeSelf on the way down
// is enough. With `first` set, a match ends the search at every level of the recursion; `out` must
// then start empty.
void findTagged(GameObject* o, std::string_view tag, std::vector<GameObject*>& out, bool first) {
    for (int i = 0; i < o->childCount(); ++i) {
        GameObject* c = o->GetChild(i);
        if (!c->activeSelf()) continue;
        if (c->tag() == tag) {
            out.push_back(c);
            if (first) return;
        }
        findTagged(c, tag, out, first);
        if (first && !out.empty()) return;
    }
}
}  // namespace

// A name with a slash is a path from the root. Find ignores activity, so if the object it settles
// on is inactive the result is null.
Handle<GameObject> GameObject::FindGlobal(std::string_view nameOrPath) {
    GameObject* root = Engine::Current().Root();
    if (nameOrPath.find('/') != std::string_view::npos) {
        GameObject* g = root->Find(nameOrPath);
        return g && g->activeInHierarchy() ? g : nullptr;
    }
    return findActive(root, nameOrPath);
}

Handle<GameObject> GameObject::FindWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    findTagged(Engine::Current().Root(), tag, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    findTagged(Engine::Current().Root(), tag, out, false);
    return out;
}

// --- transform ---------------------------------------------------------------

void GameObject::markDirty() {
    // This holds because recomputeWorld asks the parent for its matrix first: no object gets clean
    // while an ancestor stays dirty.
    if (worldDirty_) return;  // then the whole subtree is dirty already
    worldDirty_ = true;
    for (auto& c : children_) c->markDirty();
}

// The anchor in the parent's local coordinates, whose origin is the parent's pivot. Example: in a
// 200x100 parent with pivot (0.5, 0.5), anchor (1, 0) gives (100, -50), the bottom-right corner.
Vec2 GameObject::anchorPoint() const {
    if (!parent_) return {};
    return {(anchor_.x - parent_->pivot_.x) * parent_->size_.x,
            (anchor_.y - parent_->pivot_.y) * parent_->size_.y};
}

void GameObject::recomputeWorld() const {
    Affine2 local = Affine2::TRS(anchorPoint() + localPosition_, rotation_, scale_);
    world_ = parent_ ? parent_->worldMatrix() * local : local;
    worldDirty_ = false;
}

const Affine2& GameObject::worldMatrix() const {
    if (worldDirty_) recomputeWorld();
    return world_;
}

void GameObject::SetLocalPosition(Vec2 p) {
    localPosition_ = p;
    markDirty();
}

Vec2 GameObject::position() const {
    const Affine2& w = worldMatrix();
    return {w.tx, w.ty};
}

void GameObject::SetPosition(Vec2 world) {
    // The canvas point goes into the parent's coordinates, then the anchor point is taken off,
    // since localPosition_ is an offset from it.
    Vec2 inParent = parent_ ? parent_->worldMatrix().Inverse().Apply(world) : world;
    SetLocalPosition(inParent - anchorPoint());
}

void GameObject::SetLocalRotation(float degrees) {
    rotation_ = degrees;
    markDirty();
}

// Adds up local angles instead of reading the matrix, so the result is not wrapped: 350 under a
// parent at 20 gives 370.
float GameObject::rotation() const {
    float r = rotation_;
    for (const GameObject* p = parent_; p; p = p->parent_) r += p->rotation_;
    return r;
}

void GameObject::SetRotation(float worldDegrees) {
    SetLocalRotation(worldDegrees - (parent_ ? parent_->rotation() : 0.0f));
}

void GameObject::SetLocalScale(Vec2 s) {
    scale_ = s;
    markDirty();
}

// Measures the lengths of the transformed axes, so the result is never negative: a local scale of
// -1 under an unscaled parent reads as 1.
Vec2 GameObject::lossyScale() const {
    const Affine2& w = worldMatrix();
    return {std::sqrt(w.a * w.a + w.b * w.b), std::sqrt(w.c * w.c + w.d * w.d)};
}

void GameObject::SetSize(Vec2 s) {
    size_ = s;
    markDirty();  // children anchor into this rectangle
}

void GameObject::SetAnchor(Vec2 a) {
    anchor_ = a;
    markDirty();
}

// Children must be recomputed, since their anchor points are measured from this pivot.
void GameObject::SetPivot(Vec2 p) {
    pivot_ = p;
    markDirty();
}

void GameObject::WorldCorners(Vec2 out[4]) const {
    const Affine2& w = worldMatrix();
    Vec2 lo = rectMin(), hi = rectMax();
    out[0] = w.Apply({lo.x, lo.y});
    out[1] = w.Apply({hi.x, lo.y});
    out[2] = w.Apply({hi.x, hi.y});
    out[3] = w.Apply({lo.x, hi.y});
}

bool GameObject::ContainsWorldPoint(Vec2 canvasPoint) const {
    const Affine2& w = worldMatrix();
    // Flattened to a line or a point (scale 0 on an axis): it covers no area.
    if (w.a * w.d - w.b * w.c == 0.0f) return false;
    // Testing in local space makes a rotated or scaled rectangle a plain range check. Points on
    // the border count as inside.
    Vec2 local = w.Inverse().Apply(canvasPoint);
    Vec2 lo = rectMin(), hi = rectMax();
    return local.x >= lo.x && local.x <= hi.x && local.y >= lo.y && local.y <= hi.y;
}

// --- components on objects ---------------------------------------------------

Component* GameObject::attach(std::unique_ptr<Component> c, Cloner cloner, uint8_t hooks) {
    Component* raw = attachCopy(std::move(c), cloner, hooks);
    // Awake may remove the component or destroy its object. The handle then reads dead and
    // OnEnable is not called; `raw` still points to memory kept for the end of the frame.
    Handle<Component> alive(raw);
    raw->Awake();
    if (alive) raw->syncEnabled();
    return raw;
}

// Calls no hooks, so that Instantiate can attach every copy before any Awake runs.
Component* GameObject::attachCopy(std::unique_ptr<Component> c, Cloner cloner, uint8_t hooks) {
    Component* raw = c.get();
    raw->owner_ = this;
    raw->cloner_ = cloner;
    raw->hooks_ = hooks;
    raw->slot_ = slots::Acquire(raw);
    components_.push_back(std::move(c));
    EngineState& st = State();
    // A component without per-frame hooks stays off this list and costs nothing in the frame loop.
    if (hooks) st.components.push_back(raw->slot_);
    raw->attachOrder_ = st.attachSeq++;
    return raw;
}

void GameObject::RemoveComponent(Component* c) {
    for (auto it = components_.begin(); it != components_.end(); ++it) {
        if (it->get() == c) {
            std::unique_ptr<Component> doomed = std::move(*it);
            components_.erase(it);
            // Handles go dead here, at once, though the component itself lives on in
            // deadComponents.
            slots::Release(doomed->slot_);
            // Freed at the end of the frame: it may be the code running right now.
            State().deadComponents.push_back(std::move(doomed));
            return;
        }
    }
}

// --- clone and destroy -------------------------------------------------------

namespace {
GameObject* cloneTree(const GameObject& src, GameObject* parent, CloneMap& map,
                      std::vector<Component*>& made) {
    GameObject* copy = GameObject::Create(src.name(), parent);
    copy->SetTag(src.tag());
    // Set while the copy has no components yet, so switching it off calls no OnDisable.
    copy->SetActive(src.activeSelf());
    copy->SetAnchor(src.anchor());
    copy->SetPivot(src.pivot());
    copy->SetSize(src.size());
    copy->SetLocalPosition(src.localPosition());
    copy->SetLocalRotation(src.localRotation());
    copy->SetLocalScale(src.localScale());
    map.Add(&src, copy);
    for (int i = 0; i < src.childCount(); ++i) cloneTree(*src.GetChild(i), copy, map, made);
    return copy;
}
}  // namespace

Handle<GameObject> Instantiate(const GameObject& original, GameObject* parent) {
    CloneMap map;
    std::vector<Component*> made;
    GameObject* copy = cloneTree(original, parent, map, made);
    // Components after the whole tree exists, so references can be remapped.
    std::vector<std::pair<const GameObject*, GameObject*>> pairs;
    std::vector<const GameObject*> stack{&original};
    while (!stack.empty()) {
        const GameObject* src = stack.back();
        stack.pop_back();
        GameObject* dst = map.Map(const_cast<GameObject*>(src));
        for (const auto& c : src->components()) {
            if (!c->cloner_) {
                lumora::log::warning("Instantiate: a component of \"" + src->name() +
                                     "\" cannot be copied and was left out");
                continue;
            }
            std::unique_ptr<Component> dup = c->cloner_(*c);
            made.push_back(dst->attachCopy(std::move(dup), c->cloner_, c->hooks_));
        }
        for (int i = 0; i < src->childCount(); ++i) stack.push_back(src->GetChild(i));
    }
    // The order matters: references are remapped before any Awake, so Awake already sees the
    // copies, and every Awake runs before the first OnEnable.
    for (Component* c : made) c->RemapReferences(map);
    // Handles, because an Awake or OnEnable may destroy copies that are still to come in the list.
    std::vector<Handle<Component>> alive(made.begin(), made.end());
    for (auto& h : alive) {
        if (Component* c = h.Get()) c->Awake();
    }
    for (auto& h : alive) {
        if (Component* c = h.Get()) c->syncEnabled();
    }
    return copy;
}

void Destroy(GameObject* object, float seconds) {
    if (!object || object->IsDestroyed()) return;
    Engine& engine = Engine::Current();
    if (object == engine.Root()) {
        lumora::log::warning("Destroy: the canvas root cannot be destroyed");
        return;
    }
    EngineState& st = engine.state();
    if (seconds > 0.0f) {
        // Due in game time, so a time scale of 0 holds it back. A handle is stored because the
        // object may be destroyed earlier by another call.
        st.delayedDestroys.push_back({Handle<GameObject>(object), st.time.time + seconds});
        return;
    }
    // Marked before it is detached, so handles to the subtree are already dead when it leaves the
    // tree. The graveyard then owns it until OnDisable and OnDestroy have run.
    object->markDestroyed();
    st.graveyard.push_back(object->detach());
}

// Covers the whole subtree, since descendants stay attached to the object and would otherwise
// still resolve through their handles.
void GameObject::markDestroyed() {
    destroyed_ = true;
    slots::Release(slot_);
    for (auto& c : components_) slots::Release(c->slot_);
    for (auto& child : children_) child->markDestroyed();
}

// Parents come before children. The loops use indices because a hook may add to these lists while
// they are being walked.
void GameObject::callOnDisable() {
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->disableForDestroy();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->callOnDisable();
}

void GameObject::callOnDestroy() {
    // By index: an OnDestroy may add to these lists.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->OnDestroy();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->callOnDestroy();
}

// A dead handle gives null, which the pointer version ignores.
void Destroy(const Handle<GameObject>& object, float seconds) {
    Destroy(object.Get(), seconds);
}

}  // namespace engine
