/*
 * Runs the table's visual effects on repeating calls, tweens and per-frame updates, with `i` in
 * the frame players naming the next picture to show. The splash plays its frames, fades and then
 * calls its `ended` callback, while a panel slides its content and hides itself once a close has
 * run out. The fireworks work as a pair: the spawner clones bursts onto free places, and the
 * running bursts draw on that same list to move about. They find each other through the static
 * instance and the common tag, so a burst without a spawner still animates but stays in place.
 */
#include "scene/Effects.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "log/Log.h"
#include "settings/StoredKeys.h"
#include "scene/TableFrame.h"

using engine::GameObject;
using engine::Image;
using engine::Vec2;

// --- LogoAnimator ----------------------------------------------------------------

void LogoAnimator::Start() {
    if (engine::Engine::Current().screenWidth() <= kNarrowScreen) splashScreenIsActivated = false;
    // Any one of these skips the splash. The end still goes through Finish, so `ended` runs and
    // the match is not left waiting.
    if ((alreadyPlayed && alreadyPlayed()) ||
        !splashScreenIsActivated || animationSprites.empty()) {
        Finish();
        return;
    }
    // Over the rack's and the services' buttons, which are made after the splash.
    gameObject()->SetAsLastSibling();
    if (!splashSound.empty()) engine::Sound().Play(splashSound);
    // Stored only when the frames really start; a skipped splash leaves the key untouched.
    engine::Storage().SetInt(lumora::settings::keys::SplashScreen, 1);
    i = 0;
    engine::InvokeRepeating(this, "ShowNextFrame", kFirstFrameDelay, kFrameInterval,
                            [this] { ShowNextFrame(); });
}

void LogoAnimator::ShowNextFrame() {
    const int count = static_cast<int>(animationSprites.size());
    if (i >= count) return;
    if (Image* img = childImage.Get()) img->sprite = animationSprites[i];
    // The last frame stays up for 1 s and then fades for 2 s. The repeating call has to stop here,
    // as the fades take over from it.
    if (i == count - 1) {
        engine::CancelInvoke(this, "ShowNextFrame");
        // The backdrop fades, and the logo with it, so nothing hangs over the table.
        if (Image* img = childImage.Get()) {
            engine::tween::Fade(img, 0.0f, kFadeTime).SetDelay(kFadeDelay);
        }
        if (engine::Text* t = title.Get()) {
            engine::tween::Fade(t, 0.0f, kFadeTime).SetDelay(kFadeDelay);
        }
        // The backdrop's fade doubles as the clock for the end. Without an own image, a timed call
        // of the same 3 s stands in.
        if (Image* own = gameObject()->GetComponent<Image>()) {
            engine::tween::Fade(own, 0.0f, kFadeTime).SetDelay(kFadeDelay).OnComplete([this] {
                Finish();
            });
        } else {
            engine::Invoke(this, "Finish", kFadeDelay + kFadeTime, [this] { Finish(); });
        }
    }
    ++i;
}

void LogoAnimator::Finish() {
    // Start, the fade, the timed call and outside callers can all arrive here. The flag is set
    // before `ended` runs, so the callback fires once even if it leads back into Finish.
    if (finished_) return;
    finished_ = true;
    engine::CancelInvoke(this);
    if (ended) ended();
    gameObject()->SetActive(false);
}

// --- PanelAnimator ---------------------------------------------------------------

void PanelAnimator::Awake() {
    shadow = gameObject()->GetComponent<Image>();
}

// Both opening and closing start here, because a leftover slide would pull the content against the
// new one, and a leftover close would hide a panel just reopened.
void PanelAnimator::killTweens() {
    if (GameObject* c = child.Get()) engine::tween::Kill(c);
    engine::tween::Kill(gameObject());
}

void PanelAnimator::OnEnable() {
    killTweens();
    closing_ = false;
    if (Image* s = shadow.Get()) {
        s->color = {0, 0, 0, 0};
        // The backdrop is ready 0.1 s before the content: with the defaults it reaches 170/255,
        // about 0.67, in 0.4 s. The clamp keeps very short animations from getting a negative
        // time.
        engine::tween::Fade(s, shadowOpenAlpha / 255.0f, std::max(0.0f, panelAnimationTime - 0.1f));
    }
    if (GameObject* c = child.Get()) {
        c->SetLocalPosition(firstPos);
        engine::tween::LocalMove(c, referancePos, panelAnimationTime);
    }
}

void PanelAnimator::OnDisable() {
    killTweens();
    // A panel switched off in the middle of a close must drop the flag, or the next opening could
    // not be closed.
    closing_ = false;
    if (GameObject* c = child.Get()) c->SetLocalPosition(firstPos);
}

void PanelAnimator::hide() {
    closing_ = false;
    if (GameObject* c = child.Get()) c->SetLocalPosition(firstPos);
    gameObject()->SetActive(false);
}

void PanelAnimator::SendItDown() {
    // A second request during a close is ignored, so the slide is not restarted and its end is not
    // put off.
    if (!gameObject()->activeInHierarchy() || closing_) return;
    killTweens();
    closing_ = true;
    if (Image* s = shadow.Get()) {
        // Starts from the full open alpha, even if the panel is closed while still fading in.
        s->color = {0, 0, 0, shadowOpenAlpha / 255.0f};
        engine::tween::Fade(s, 0.0f, panelAnimationTime);
    }
    if (GameObject* c = child.Get()) {
        engine::tween::LocalMove(c, sendDownPosition, panelAnimationTime).OnComplete([this] {
            hide();
        });
    } else {
        // With no content to slide, a timed call gives the backdrop the same time to fade.
        engine::Invoke(this, "HidePanel", panelAnimationTime, [this] { hide(); });
    }
}

// Unlike SendItDown, this starts no backdrop fade: the darkening goes when the panel is hidden,
// which is at once if there is no content.
void PanelAnimator::SendItBackToFirstPos() {
    if (!gameObject()->activeInHierarchy() || closing_) return;
    killTweens();
    closing_ = true;
    if (GameObject* c = child.Get()) {
        engine::tween::LocalMove(c, firstPos, panelAnimationTime).OnComplete([this] { hide(); });
    } else {
        hide();
    }
}

// --- SpriteAnimator --------------------------------------------------------------

void SpriteAnimator::Start() {
    running_ = true;
    schedule();
}

void SpriteAnimator::OnEnable() {
    // Being enabled before Start has run must not begin the loop; Start does that itself.
    if (running_) schedule();
}

void SpriteAnimator::OnDisable() {
    engine::CancelInvoke(this, "AnimateSprite");
}

void SpriteAnimator::schedule() {
    // Cancelling first keeps a single repeating call, however often the object is shown; two would
    // double the speed.
    engine::CancelInvoke(this, "AnimateSprite");
    engine::InvokeRepeating(this, "AnimateSprite", kFirstFrameDelay, kFrameInterval,
                            [this] { AnimateSprite(); });
}

void SpriteAnimator::AnimateSprite() {
    const int count = static_cast<int>(animationSprites.size());
    if (count == 0) return;
    if (i >= count) i = 0;
    if (Image* img = childImage.Get()) img->sprite = animationSprites[i];
    ++i;
    // With 20 frames, showing frame 18 makes `i` 19, which wraps to 0. A single frame is simply
    // set again at each tick.
    if (i >= count - 1) i = 0;  // the last frame is never shown
}

// --- SlideBackFore ---------------------------------------------------------------

void SlideBackFore::Start() {
    start_ = gameObject()->position();
    // Without a far end both ends coincide, so the object stays where it is.
    end_ = start_;
    if (GameObject* far = farEnd.Get()) {
        Vec2 p = far->position();
        // The marker takes over the start's other coordinate, which makes the path exactly level
        // or upright.
        if (animType == AnimationType::Vertical) {
            p.x = start_.x;
        } else {
            p.y = start_.y;
        }
        far->SetPosition(p);
        end_ = p;
    }
    ready_ = true;
}

Vec2 SlideBackFore::PositionAt(double seconds) const {
    if (secondsForOneLength <= 0.0f) return start_;
    // Ping-pong between 0 and 1, then a smooth step for the ease at both ends.
    const double phase = std::fmod(std::max(0.0, seconds) / secondsForOneLength, 2.0);
    const float p = static_cast<float>(phase <= 1.0 ? phase : 2.0 - phase);
    const float s = p * p * (3.0f - 2.0f * p);
    return start_ + (end_ - start_) * s;
}

void SlideBackFore::Update() {
    if (!ready_) return;
    // The place is computed from the clock rather than added up, so uneven frames cause no drift.
    gameObject()->SetPosition(PositionAt(engine::Time::time()));
}

// --- Fireworks -------------------------------------------------------------------

void Fireworks::Start() {
    if (!childImage) childImage = gameObject()->GetComponent<Image>();
    engine::InvokeRepeating(this, "ShowNextFrame", kFirstFrameDelay, kFrameInterval,
                            [this] { ShowNextFrame(); });
}

void Fireworks::RemapReferences(const engine::CloneMap& map) {
    // A cloned burst must draw on its own image, not on the template's.
    childImage = map.Map(childImage);
}

void Fireworks::ShowNextFrame() {
    FireworksSpawner* spawner = FireworksSpawner::instance;
    // Once the free places run out, the bursts on the table become the targets, so they move onto
    // each other's spots.
    if (spawner && spawner->fireworksTransformList.empty()) {
        for (GameObject* o : GameObject::FindGameObjectsWithTag(kFireWorksTag)) {
            spawner->fireworksTransformList.emplace_back(o);
        }
    }
    const int count = static_cast<int>(animationSprites.size());
    if (count == 0) return;
    if (i >= count - 1) {
        i = 0;
        GameObject* self = gameObject();
        GameObject* burst = self->parent();
        // Only the first image moves the burst; otherwise each image would add its own jump.
        if (self->GetSiblingIndex() == 0 && spawner && burst) {
            // The burst reappears elsewhere: every image of it moves by the same step.
            if (GameObject* target = spawner->TakeAnyFreePosition()) {
                // The step puts the first image on the target, and the others keep their offsets.
                // From (100, 50) to (300, 200), every image moves by (200, 150).
                const Vec2 step = target->position() - self->position();
                for (int k = 0; k < burst->childCount(); ++k) {
                    GameObject* part = burst->GetChild(k);
                    part->SetPosition(part->position() + step);
                }
            }
        }
    }
    if (Image* img = childImage.Get()) img->sprite = animationSprites[i];
    ++i;
}

// --- FireworksSpawner ------------------------------------------------------------

FireworksSpawner::~FireworksSpawner() {
    // A newer spawner may have taken the slot already and must keep it.
    if (instance == this) instance = nullptr;
}

void FireworksSpawner::Update() {
    // Drawn on top of the table and the score board that opens with the win; the
    // options pop-up, when the player opens it, stays above them.
    for (GameObject* fw : GameObject::FindGameObjectsWithTag(kFireWorksTag)) fw->SetAsLastSibling();
    if (TableFrame* f = frame.Get()) {
        if (GameObject* popUp = f->popUpPanel.Get(); popUp && popUp->activeInHierarchy()) {
            popUp->SetAsLastSibling();
        }
    }
    timer += engine::Time::deltaTime();
    // At most one burst per frame. With the defaults, four bursts come at roughly 0.6, 1.2, 1.8
    // and 2.4 s after the timer starts from zero.
    if (timer >= timeForInstantiate && fireworksCount > 0) {
        Spawn();
        --fireworksCount;
        timer = 0.0f;
    }
}

void FireworksSpawner::Reset() {
    for (GameObject* o : GameObject::FindGameObjectsWithTag(kFireWorksTag)) engine::Destroy(o);
    SetEnabled(false);
    // Copied, not moved: the holders stay full for later wins and for refills in Spawn.
    fireworksTransformList = fireworksTransformListHolder;
    fireworksColors = fireWorksColorsHolder;
    timer = 0.0f;
    fireworksCount = kFireworksPerWin;
}

GameObject* FireworksSpawner::TakeAnyFreePosition() {
    auto& list = fireworksTransformList;
    // Places may be destroyed while listed, so dead handles go before one is picked. Nothing is
    // refilled here, and null leaves the caller's burst in place.
    list.erase(std::remove_if(list.begin(), list.end(), [](const auto& h) { return !h; }),
               list.end());
    if (list.empty()) return nullptr;
    const int k = engine::Rng().Range(0, static_cast<int>(list.size()));
    GameObject* taken = list[k].Get();
    list.erase(list.begin() + k);
    return taken;
}

GameObject* FireworksSpawner::Spawn() {
    GameObject* tmpl = fireworksTemplate.Get();
    if (!tmpl) {
        lumora::log::warning("fireworks: no template");
        return nullptr;
    }
    // Running short of free places or colours (more spawns than the table has):
    // start again from the full sets rather than stack two bursts on one spot.
    auto& places = fireworksTransformList;
    places.erase(std::remove_if(places.begin(), places.end(), [](const auto& h) { return !h; }),
                 places.end());
    if (places.empty()) places = fireworksTransformListHolder;
    if (fireworksColors.empty()) fireworksColors = fireWorksColorsHolder;

    GameObject* firework = engine::Instantiate(*tmpl, parentForFireworks.Get());
    firework->SetName("Fireworks");
    // Update, Reset and the refill in Fireworks find bursts by this tag alone.
    firework->SetTag(kFireWorksTag);
    firework->SetActive(true);
    firework->SetAsLastSibling();

    // The refill above may have brought dead handles back, and the chosen place is dereferenced
    // below.
    places.erase(std::remove_if(places.begin(), places.end(), [](const auto& h) { return !h; }),
                 places.end());
    if (!places.empty()) {
        // The last place is kept back while others remain.
        const int size = static_cast<int>(places.size());
        // With four places the pick is among indices 0 to 2; a lone place is used as it is.
        const int k = size > 1 ? engine::Rng().Range(0, size - 1) : 0;
        firework->SetLocalPosition(places[k]->localPosition());
        places.erase(places.begin() + k);
    }
    if (!fireworksColors.empty()) {
        const int k = engine::Rng().Range(0, static_cast<int>(fireworksColors.size()));
        const engine::Color tint = fireworksColors[k];
        // A used colour leaves the list, so bursts differ in tint until the set is refilled. Each
        // image keeps its own alpha.
        fireworksColors.erase(fireworksColors.begin() + k);
        for (int c = 0; c < firework->childCount(); ++c) {
            if (Image* img = firework->GetChild(c)->GetComponent<Image>()) {
                img->color = {tint.r, tint.g, tint.b, img->color.a};
            }
        }
    }
    return firework;
}
