#include "keys/PanelKeys.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Input.h"
#include "rack/Rack.h"

using engine::GameObject;
using engine::Input;
using engine::Key;
using engine::Vec2;

namespace {

constexpr engine::Color kFocusColour{0.3f, 0.85f, 1.0f, 1.0f};
constexpr float kSliderStep = 0.1f;  // of the slider's range, per Left or Right

class PanelKeysUpdater : public engine::Component {
public:
    engine::PartHandle<PanelKeys> owner;
    void Update() override {
        if (PanelKeys* k = owner.Get()) k->Frame();
    }
};

bool usable(const GameObject* o) {
    if (!o->activeInHierarchy()) return false;
    if (const auto* b = o->GetComponent<engine::Button>()) return b->interactable && b->IsActiveAndEnabled();
    if (const auto* s = o->GetComponent<engine::Slider>()) return s->interactable && s->IsActiveAndEnabled();
    if (const auto* f = o->GetComponent<engine::InputField>()) return f->interactable && f->IsActiveAndEnabled();
    return false;
}

void collect(GameObject* o, std::vector<PanelKeys::Target>& out) {
    if (!o->activeInHierarchy()) return;
    if (usable(o)) {
        Vec2 c[4];
        o->WorldCorners(c);
        PanelKeys::Target t;
        t.object = o;
        t.centre = (c[0] + c[2]) * 0.5f;
        const Vec2 scale = o->lossyScale();
        t.size = {o->size().x * std::fabs(scale.x), o->size().y * std::fabs(scale.y)};
        t.slider = o->GetComponent<engine::Slider>() != nullptr;
        // Only what a click would reach: the control on top where it stands.
        const engine::Handle<GameObject> hit = Input::Raycast(t.centre);
        if (hit && hit->IsChildOf(o)) out.push_back(t);
    }
    for (int i = 0; i < o->childCount(); ++i) collect(o->GetChild(i), out);
}

}  // namespace

void PanelKeys::Build(GameObject* canvas) {
    canvas_ = canvas;
    if (canvas) canvas->AddComponent<PanelKeysUpdater>()->owner = {&host, this};
}

std::vector<PanelKeys::Target> PanelKeys::Targets() const {
    std::vector<Target> out;
    if (GameObject* root = canvas_.Get()) collect(root, out);
    // Reading order: top to bottom (y up), then left to right.
    std::stable_sort(out.begin(), out.end(), [](const Target& a, const Target& b) {
        if (std::fabs(a.centre.y - b.centre.y) > 1.0f) return a.centre.y > b.centre.y;
        return a.centre.x < b.centre.x;
    });
    return out;
}

void PanelKeys::MoveFocus(int dx, int dy) {
    const std::vector<Target> targets = Targets();
    if (targets.empty()) {
        focus_.Reset();
        return;
    }
    const auto current = std::find_if(targets.begin(), targets.end(),
                                      [&](const Target& t) { return t.object == focus_; });
    if (current == targets.end() || (dx == 0 && dy == 0)) {
        focus_ = targets.front().object;
        return;
    }
    // The nearest control in the arrow's direction (screen: dy > 0 is down): first
    // among those level with it (the boxes overlap across the direction, so a wide
    // slider is straight below a button over any part of it), then among those within
    // 45 degrees of it, else any ahead; the distance across counts twice as much.
    const Vec2 from = current->centre;
    const Target* next = nullptr;
    for (const int tier : {0, 1, 2}) {
        float best = std::numeric_limits<float>::max();
        for (const Target& t : targets) {
            if (t.object == focus_) continue;
            const float along = dx != 0 ? (t.centre.x - from.x) * static_cast<float>(dx)
                                        : (from.y - t.centre.y) * static_cast<float>(dy);
            const float across = std::max(
                0.0f, dx != 0 ? std::fabs(t.centre.y - from.y) - (t.size.y + current->size.y) / 2
                              : std::fabs(t.centre.x - from.x) - (t.size.x + current->size.x) / 2);
            if (along <= 1.0f || (tier == 0 && across > 0.0f) || (tier == 1 && across > along))
                continue;
            const float score = along + 2.0f * across;
            if (score < best) {
                best = score;
                next = &t;
            }
        }
        if (next) break;
    }
    if (next) focus_ = next->object;
}

void PanelKeys::Activate() {
    GameObject* o = focus_.Get();
    if (!o) return;
    if (auto* b = o->GetComponent<engine::Button>(); b && b->interactable && b->onClick) b->onClick();
    // A text field takes the typing from here, as after a click on it (its Enter ends
    // the typing and gives the keys back).
    if (o->GetComponent<engine::InputField>()) Input::SetSelected(o);
}

void PanelKeys::placeFrame(const std::vector<Target>& targets) {
    GameObject* f = frame_.Get();
    const auto it = std::find_if(targets.begin(), targets.end(),
                                 [&](const Target& t) { return t.object == focus_; });
    if (it == targets.end()) {
        if (f) f->SetActive(false);
        return;
    }
    if (!f && canvas_) {
        f = Rack::MakeFrame("PanelFocusFrame", canvas_.Get(), kFocusColour);
        frame_ = f;
    }
    if (!f) return;
    f->SetActive(true);
    f->SetAsLastSibling();
    Rack::PlaceFrame(f, it->centre, it->size + Vec2{12, 12}, 0.0f);
}

void PanelKeys::Frame() {
    if (!active || !active()) {
        focus_.Reset();
        if (GameObject* f = frame_.Get()) f->SetActive(false);
        return;
    }
    // A control gone (its panel closed) takes the focus with it.
    if (focus_ && !usable(focus_.Get())) focus_.Reset();
    GameObject* focused = focus_.Get();
    auto* slider = focused ? focused->GetComponent<engine::Slider>() : nullptr;
    const bool left = Input::GetKeyDown(Key::Left), right = Input::GetKeyDown(Key::Right);
    if (slider && (left || right)) {
        const float step = (slider->maxValue - slider->minValue) * kSliderStep;
        slider->SetValue(slider->value() + (right ? step : -step));
    } else if (left || right) {
        MoveFocus(right ? 1 : -1, 0);
    }
    if (Input::GetKeyDown(Key::Up)) MoveFocus(0, -1);
    if (Input::GetKeyDown(Key::Down)) MoveFocus(0, 1);
    if (Input::GetKeyDown(Key::Enter) || Input::GetKeyDown(Key::Space)) {
        if (!focus_) {
            MoveFocus(0, 0);
        } else {
            Activate();
        }
    }
    placeFrame(Targets());
}
