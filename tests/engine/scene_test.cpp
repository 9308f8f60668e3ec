// Scene objects: hierarchy, transforms, searches, clones and destruction.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

struct Counter : Component {
    int* starts = nullptr;
    int* updates = nullptr;
    int* destroys = nullptr;
    void Start() override {
        if (starts) ++*starts;
    }
    void Update() override {
        if (updates) ++*updates;
    }
    void OnDestroy() override {
        if (destroys) ++*destroys;
    }
};

// A game component holding a reference into its own subtree and one outside.
struct Holder : Component {
    Handle<GameObject> inside;
    Handle<GameObject> outside;
    Handle<Image> image;
    void RemapReferences(const CloneMap& map) override {
        inside = map.Map(inside);
        outside = map.Map(outside);
        image = map.Map(image);
    }
};

class SceneTest : public ::testing::Test {
protected:
    HeadlessBackend backend;
};

TEST_F(SceneTest, WorldTransformFollowsAnchorPivotRotationAndScale) {
    // Default anchor (centre) on the canvas: local (0,0) is the screen centre.
    GameObject* panel = GameObject::Create("Panel");
    ExpectNear(panel->position(), {960, 540});

    panel->SetSize({400, 200});
    panel->SetLocalPosition({100, 0});
    GameObject* child = GameObject::Create("Child", panel);
    child->SetAnchor({1, 1});  // top-right corner of the panel
    ExpectNear(child->position(), {1060 + 200, 540 + 100});

    // Rotating and scaling the parent carries the child around the parent's pivot.
    panel->SetLocalRotation(90);
    panel->SetLocalScale(2);
    // Offset (200,100) rotated 90 degrees ccw -> (-100,200), doubled.
    ExpectNear(child->position(), {1060 - 200, 540 + 400});
    EXPECT_NEAR(child->rotation(), 90, 1e-4);
    ExpectNear(child->lossyScale(), {2, 2});

    // Setting a world position goes through the parent's inverse.
    child->SetPosition({500, 300});
    ExpectNear(child->position(), {500, 300});

    // Reparenting keeps the world placement by default.
    child->SetParent(nullptr);
    ExpectNear(child->position(), {500, 300});
    EXPECT_NEAR(child->rotation(), 90, 1e-4);
    ExpectNear(child->lossyScale(), {2, 2});
}

TEST_F(SceneTest, CachedWorldMatrixIsRefreshedForWholeSubtree) {
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B", a);
    GameObject* c = GameObject::Create("C", b);
    ExpectNear(c->position(), {960, 540});  // caches all three
    a->SetLocalPosition({10, 0});
    ExpectNear(c->position(), {970, 540});
    b->SetLocalPosition({0, 5});
    ExpectNear(c->position(), {970, 545});
    // A size change moves children anchored into the rectangle.
    c->SetAnchor({0, 0});
    a->SetSize({200, 100});
    b->SetSize({20, 20});
    ExpectNear(c->position(), {960, 535});
}

TEST_F(SceneTest, SiblingOrder) {
    GameObject* p = GameObject::Create("P");
    GameObject* a = GameObject::Create("a", p);
    GameObject* b = GameObject::Create("b", p);
    GameObject* c = GameObject::Create("c", p);
    auto order = [&] {
        std::string s;
        for (int i = 0; i < p->childCount(); ++i) s += p->GetChild(i)->name();
        return s;
    };
    EXPECT_EQ(order(), "abc");
    a->SetAsLastSibling();
    EXPECT_EQ(order(), "bca");
    a->SetAsFirstSibling();
    EXPECT_EQ(order(), "abc");
    c->SetSiblingIndex(1);
    EXPECT_EQ(order(), "acb");
    b->SetSiblingIndex(99);  // clamped
    EXPECT_EQ(order(), "acb");
    EXPECT_EQ(c->GetSiblingIndex(), 1);
}

TEST_F(SceneTest, FindByNamePathAndTag) {
    GameObject* table = GameObject::Create("Table");
    GameObject* rack = GameObject::Create("Player_Cards", table);
    GameObject* card = GameObject::Create("Card_3", rack);
    card->SetTag("Card_drop");
    GameObject* hidden = GameObject::Create("Hidden", table);
    hidden->SetTag("Card_drop");
    hidden->SetActive(false);

    EXPECT_EQ(GameObject::FindGlobal("Card_3"), card);
    EXPECT_EQ(GameObject::FindGlobal("Table/Player_Cards/Card_3"), card);
    EXPECT_EQ(table->Find("Player_Cards/Card_3"), card);
    EXPECT_EQ(table->Find("Card_3"), nullptr);  // paths name direct children
    EXPECT_EQ(table->FindDeep("Card_3"), card);
    // Global searches see active objects only; a search among children sees all.
    EXPECT_EQ(GameObject::FindGlobal("Hidden"), nullptr);
    EXPECT_EQ(table->Find("Hidden"), hidden);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Card_drop"), std::vector<GameObject*>{card});
    EXPECT_EQ(GameObject::FindWithTag("none"), nullptr);
    rack->SetActive(false);
    EXPECT_FALSE(card->activeInHierarchy());
    EXPECT_TRUE(card->activeSelf());
    EXPECT_EQ(GameObject::FindGlobal("Card_3"), nullptr);
}

TEST_F(SceneTest, FindByNameTakesTheFirstActiveInTreeOrderAfterMovesAndRenames) {
    // Same-named objects at different depths: the search goes depth first, a parent
    // before its children, earlier siblings first, whatever order they were made in.
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    GameObject* deepInB = GameObject::Create("Slot", GameObject::Create("Inner", b));
    GameObject* inA = GameObject::Create("Slot", a);
    GameObject* inAChild = GameObject::Create("Slot", inA);
    EXPECT_EQ(GameObject::FindGlobal("Slot"), inA);
    b->SetAsFirstSibling();
    EXPECT_EQ(GameObject::FindGlobal("Slot"), deepInB);
    deepInB->SetParent(inAChild);
    EXPECT_EQ(GameObject::FindGlobal("Slot"), inA);
    inA->SetName("Renamed");
    EXPECT_EQ(GameObject::FindGlobal("Slot"), inAChild);
    EXPECT_EQ(GameObject::FindGlobal("Renamed"), inA);
    inAChild->SetActive(false);
    EXPECT_EQ(GameObject::FindGlobal("Slot"), nullptr);
    Destroy(inA);
    EXPECT_EQ(GameObject::FindGlobal("Renamed"), nullptr);
    // Objects of another engine's scene are not this scene's.
    {
        HeadlessBackend other;
        GameObject::Create("Slot");
    }
    EXPECT_EQ(GameObject::FindGlobal("Slot"), nullptr);
}

TEST_F(SceneTest, StartWaitsUntilSwitchedOnAndRunsInAttachOrder) {
    std::vector<std::string> order;
    struct Named : Component {
        std::vector<std::string>* order = nullptr;
        std::string name;
        void Start() override { order->push_back(name); }
    };
    auto add = [&](GameObject* o, const char* name) {
        auto* c = o->AddComponent<Named>();
        c->order = &order;
        c->name = name;
    };
    GameObject* off = GameObject::Create("Off");
    off->SetActive(false);
    GameObject* on = GameObject::Create("On");
    add(off, "early");
    add(on, "active");
    backend.Step();
    EXPECT_EQ(order, std::vector<std::string>{"active"});
    // Switched on and off again before a frame: still not started.
    off->SetActive(true);
    off->SetActive(false);
    backend.Step();
    EXPECT_EQ(order.size(), 1u);
    // Switched on after a later component joined: attach order still decides.
    add(on, "late");
    off->SetActive(true);
    backend.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"active", "early", "late"}));
}

TEST_F(SceneTest, DestroyedObjectsReadDeadAndAreFreedAtFrameEnd) {
    int destroys = 0;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* child = GameObject::Create("Child", parent);
    auto* counter = child->AddComponent<Counter>();
    counter->destroys = &destroys;
    Handle<GameObject> hp = parent, hc = child;
    Handle<Counter> hcomp = counter;

    Destroy(parent);
    // Dead at once for every handle, gone from searches and from the parent.
    EXPECT_FALSE(hp);
    EXPECT_FALSE(hc);
    EXPECT_FALSE(hcomp);
    EXPECT_EQ(GameObject::FindGlobal("Child"), nullptr);
    EXPECT_EQ(backend.engine().Root()->childCount(), 0);
    // The memory lives until the frame ends, so a caller's pointer is still usable.
    EXPECT_EQ(child->name(), "Child");
    EXPECT_EQ(destroys, 0);
    backend.Step();
    EXPECT_EQ(destroys, 1);

    // Slots are reused, but an old handle never resolves to the new object.
    GameObject* fresh = GameObject::Create("Fresh");
    EXPECT_FALSE(hp);
    EXPECT_TRUE(Handle<GameObject>(fresh));
}

TEST_F(SceneTest, CreateFindRaycastAndCloneHandOutHandlesThatReadDeadLater) {
    // What a scene keeps from Create, Find, Raycast and Instantiate, with plain `auto`.
    auto deck = GameObject::Create("Deck");
    deck->SetTag("Deck");
    deck->AddComponent<Image>();
    auto found = GameObject::FindGlobal("Deck");
    auto tagged = GameObject::FindWithTag("Deck");
    auto hit = Input::Raycast({960, 540});
    auto copy = Instantiate(*deck);
    EXPECT_TRUE(found == deck && tagged == deck && hit == deck);
    EXPECT_NE(copy, deck);

    // Old code that takes a plain pointer still compiles and works.
    GameObject* raw = GameObject::Create("Raw", deck);
    EXPECT_EQ(deck->Find("Raw"), raw);
    EXPECT_EQ(raw->parent(), deck);

    Destroy(deck);
    for (const Handle<GameObject>& h : {deck, found, tagged, hit}) {
        EXPECT_FALSE(h);
        EXPECT_TRUE(h == nullptr);
    }
    EXPECT_TRUE(copy);
    backend.Step();
    // A new object in the freed slot is not the old one.
    auto next = GameObject::Create("Next");
    EXPECT_FALSE(deck);
    EXPECT_TRUE(next != nullptr);
}

TEST_F(SceneTest, DelayedDestroyWaitsForGameTime) {
    GameObject* o = GameObject::Create("Later");
    Handle<GameObject> h = o;
    Destroy(o, 1.0f);
    Time::SetTimeScale(0.5f);
    backend.Run(1.9);  // 0.95 s of game time
    EXPECT_TRUE(h);
    backend.Run(0.2);
    EXPECT_FALSE(h);
}

TEST_F(SceneTest, StartRunsOnceBeforeFirstUpdateAndInactiveObjectsWait) {
    int starts = 0, updates = 0;
    GameObject* o = GameObject::Create("O");
    o->SetActive(false);
    auto* c = o->AddComponent<Counter>();
    c->starts = &starts;
    c->updates = &updates;
    backend.Step();
    EXPECT_EQ(starts, 0);
    o->SetActive(true);
    backend.Step();
    backend.Step();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(updates, 2);
    c->SetEnabled(false);
    backend.Step();
    EXPECT_EQ(updates, 2);
}

struct SelfRemover : Component {
    int* destroys = nullptr;
    int updates = 0;
    void Update() override {
        ++updates;
        gameObject()->RemoveComponent(this);
        ++updates;  // still safe: freed at the end of the frame
    }
    void OnDestroy() override { ++*destroys; }
};

// Logs its hooks as "<object>:<hook>".
struct Hooks : Component {
    std::vector<std::string>* log = nullptr;
    Hooks() = default;
    explicit Hooks(std::vector<std::string>* l) : log(l) {}
    void add(const char* what) {
        if (log) log->push_back(gameObject()->name() + ":" + what);
    }
    void Awake() override { add("awake"); }
    void OnEnable() override { add("enable"); }
    void OnDisable() override { add("disable"); }
    void Start() override { add("start"); }
    void OnDestroy() override { add("destroy"); }
};

TEST_F(SceneTest, EnableAndDisableFollowTheComponentAndItsAncestors) {
    std::vector<std::string> log;
    auto take = [&] { return std::exchange(log, {}); };
    using Log = std::vector<std::string>;

    auto panel = GameObject::Create("Panel");
    auto board = GameObject::Create("Board", panel);
    auto* hooks = board->AddComponent<Hooks>(&log);
    EXPECT_EQ(take(), (Log{"Board:awake", "Board:enable"}));  // at once, before Start
    backend.Step();
    EXPECT_EQ(take(), (Log{"Board:start"}));

    panel->SetActive(false);  // an ancestor going off reaches the component
    panel->SetActive(false);  // the same state again: nothing
    EXPECT_EQ(take(), (Log{"Board:disable"}));
    hooks->SetEnabled(false);  // off already in the hierarchy: no change to tell
    panel->SetActive(true);
    EXPECT_EQ(take(), Log{});
    hooks->SetEnabled(true);
    EXPECT_EQ(take(), (Log{"Board:enable"}));

    // Moved under a hidden parent and back.
    auto hidden = GameObject::Create("Hidden");
    hidden->SetActive(false);
    board->SetParent(hidden);
    board->SetParent(panel);
    EXPECT_EQ(take(), (Log{"Board:disable", "Board:enable"}));

    // Attached while hidden: enabled when shown; a copy of a shown template at once.
    auto later = GameObject::Create("Later", hidden);
    later->AddComponent<Hooks>(&log);
    EXPECT_EQ(take(), (Log{"Later:awake"}));
    later->SetParent(panel);
    EXPECT_EQ(take(), (Log{"Later:enable"}));
    auto copy = Instantiate(*later);
    copy->SetName("Copy");
    EXPECT_EQ(take(), (Log{"Later:awake", "Later:enable"}));  // named after the template then

    // Destroyed or removed: disabled just before OnDestroy, at the end of the frame.
    Destroy(panel);
    copy->RemoveComponent(copy->GetComponent<Hooks>());
    EXPECT_EQ(take(), Log{});
    backend.Step();
    EXPECT_EQ(take(), (Log{"Copy:disable", "Copy:destroy", "Board:disable", "Later:disable",
                           "Board:destroy", "Later:destroy"}));
}

TEST_F(SceneTest, ComponentRemovingItselfDuringUpdateIsFreedAtFrameEnd) {
    int destroys = 0;
    GameObject* o = GameObject::Create("O");
    auto* c = o->AddComponent<SelfRemover>();
    c->destroys = &destroys;
    Handle<SelfRemover> h = c;
    backend.Step();  // Start, then the Update that removes it
    EXPECT_FALSE(h);
    EXPECT_EQ(o->GetComponent<SelfRemover>(), nullptr);
    EXPECT_EQ(destroys, 1);
    backend.Step();
    EXPECT_EQ(destroys, 1);
}

// Component lookups remember which types are which: the answer must stay right
// for a base found inside a derived type, an interface at an offset, and when
// more types pass through than are remembered.
struct Tagged {
    virtual ~Tagged() = default;
    int mark = 0;
};
struct Plain : Component {
    int id = 0;
};
struct Marked : Plain, Tagged {};
template <int N>
struct Filler : Component {};

template <int... N>
void addFillers(GameObject* o, std::integer_sequence<int, N...>) {
    (o->AddComponent<Filler<N>>(), ...);
}

TEST_F(SceneTest, GetComponentFindsBasesAndInterfacesWhateverItSawBefore) {
    for (int round = 0; round < 3; ++round) {
        GameObject* o = GameObject::Create("O");
        addFillers(o, std::make_integer_sequence<int, 12>{});
        auto* marked = o->AddComponent<Marked>();
        marked->mark = 7 + round;
        auto* plain = o->AddComponent<Plain>();
        ASSERT_EQ(o->GetComponent<Tagged>(), static_cast<Tagged*>(marked));
        EXPECT_EQ(o->GetComponent<Tagged>()->mark, 7 + round);
        EXPECT_EQ(o->GetComponent<Plain>(), static_cast<Plain*>(marked));  // the first that is one
        EXPECT_EQ(o->GetComponent<Filler<11>>(), o->components()[11].get());
        EXPECT_EQ(o->GetComponent<Image>(), nullptr);
        std::vector<Plain*> plains;
        o->GetComponents(plains);
        EXPECT_EQ(plains, (std::vector<Plain*>{marked, plain}));
        GameObject* bare = GameObject::Create("Bare");
        bare->AddComponent<Plain>();
        EXPECT_EQ(bare->GetComponent<Tagged>(), nullptr);
    }
}

TEST_F(SceneTest, CloneCopiesSubtreeAndRemapsInternalReferences) {
    GameObject* outside = GameObject::Create("Outside");
    GameObject* tmpl = GameObject::Create("Card");
    tmpl->SetTag("Card");
    tmpl->SetLocalPosition({5, 6});
    tmpl->SetLocalScale(0.6f);
    auto* img = tmpl->AddComponent<Image>();
    img->color = {1, 0, 0, 0.5f};
    GameObject* dye = GameObject::Create("Dye", tmpl);
    dye->SetActive(false);
    auto* holder = tmpl->AddComponent<Holder>();
    holder->inside = dye;
    holder->outside = outside;
    holder->image = img;

    GameObject* copy = Instantiate(*tmpl);
    ASSERT_NE(copy, tmpl);
    EXPECT_EQ(copy->name(), "Card");
    EXPECT_EQ(copy->tag(), "Card");
    ExpectNear(copy->localPosition(), {5, 6});
    ExpectNear(copy->localScale(), {0.6f, 0.6f});
    ASSERT_EQ(copy->childCount(), 1);
    GameObject* copyDye = copy->GetChild(0);
    EXPECT_FALSE(copyDye->activeSelf());
    auto* copyImg = copy->GetComponent<Image>();
    ASSERT_NE(copyImg, nullptr);
    EXPECT_NE(copyImg, img);
    EXPECT_EQ(copyImg->color, img->color);

    auto* copyHolder = copy->GetComponent<Holder>();
    ASSERT_NE(copyHolder, nullptr);
    EXPECT_EQ(copyHolder->inside.Get(), copyDye);
    EXPECT_EQ(copyHolder->outside.Get(), outside);
    EXPECT_EQ(copyHolder->image.Get(), copyImg);

    // The copy is independent: destroying the template leaves it whole.
    Destroy(tmpl);
    backend.Step();
    EXPECT_EQ(copy->GetChild(0), copyDye);
    EXPECT_EQ(copyHolder->inside.Get(), copyDye);
}

TEST_F(SceneTest, DrawListIsInDrawingOrderAndSkipsInactive) {
    GameObject* back = GameObject::Create("Back");
    back->AddComponent<Image>();
    GameObject* label = GameObject::Create("Label", back);
    label->AddComponent<Text>()->text = "İşler kart attınız!!!";
    GameObject* empty = GameObject::Create("EmptyText", back);
    empty->AddComponent<Text>();
    GameObject* front = GameObject::Create("Front");
    front->AddComponent<Image>();
    GameObject* off = GameObject::Create("Off");
    off->AddComponent<Image>();
    off->SetActive(false);

    std::vector<DrawItem> items;
    backend.engine().CollectDrawList(items);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].object, back);
    EXPECT_EQ(items[1].object, label);
    EXPECT_NE(items[1].text, nullptr);
    EXPECT_EQ(items[2].object, front);
    // Corners are in canvas coordinates around the pivot.
    ExpectNear(items[0].corners[0], {910, 490});
    ExpectNear(items[0].corners[2], {1010, 590});
}

}  // namespace
