#pragma once
// The pointer player: plays seat 0 with nothing but pointer events, the same a
// mouse produces, aimed at what is drawn (engine::Sight): the middle of a card's
// visible part, of a meld, of the pile, a point inside a row's band. It draws by
// dragging from the deck or the pile, builds series by dragging cards into place
// (or with the arrangement button), opens with the open button, adds to melds by
// dropping and with the add button, lays jokers, discards by dragging onto the
// discard area and presses the next-hand and new-match buttons. It reads the
// scene and the rule state to decide, and never calls a rule function to move.
//
// Its mode says how a move is made: by drags (above), by clicks only (a click on
// the card, a click on its place; a click on the deck or the pile draws), or by keys
// only (the arrows bring the focus frame, as it is drawn, onto the card or button,
// Enter picks up and puts down, D and P draw; the arrangement, opening and adding
// go through the rack's buttons).
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

#include "engine/GameObject.h"
#include "engine/Handle.h"
#include "engine/Math.h"

class GameManager;
namespace engine {
class Sight;
}

namespace lumora::rack {

// The rack's rows as card objects, left to right.
using RackRows = std::array<std::vector<engine::Handle<engine::GameObject>>, 3>;

class PointerPlayer : public engine::Component {
public:
    static inline PointerPlayer* instance = nullptr;

    enum class Mode { Drag, Click, Keys };
    Mode mode = Mode::Drag;
    // "drag", "click" or "keys"; false for another word.
    static bool ParseMode(const std::string& word, Mode& mode);

    // Headless: a whole gesture is fed in one frame. In a window one event per
    // frame, so a person can follow the moves.
    bool wholeGesturePerFrame = true;
    double settleSeconds = 0.3;   // a held card waits this long for its row to re-lay (0.3 s glides)
    double gapSeconds = 0.0;      // pause after each gesture (for a person watching)
    double buttonSeconds = 0.0;   // the score board stays up this long before a press
    int matchesToPlay = 0;        // 0: play on
    int matchesFinished = 0;
    int handsFinished = 0;
    long long gestures = 0;
    uint64_t seed = 1;            // the player's own choices (which source, which drag)
    std::function<void()> onMatchEnd;

    // Plays seat 0 of `gm`, the controller whose object it is added to (it goes with it).
    explicit PointerPlayer(GameManager& gm);
    PointerPlayer(const PointerPlayer&) = delete;
    ~PointerPlayer() override {
        if (instance == this) instance = nullptr;
    }

    void Update() override;
    bool done() const { return matchesToPlay > 0 && matchesFinished >= matchesToPlay; }
    // The last thing the player could not do ("" when none): a stuck turn.
    const std::string& stuck() const { return stuck_; }

private:
    struct Event {
        enum Kind { Down, Move, Up, Wait, KeyPress } kind;
        engine::Vec2 p{};
        double seconds = 0.0;
        int key = 0;  // KeyPress: an engine::Key
    };
    // What the keys player is bringing the focus to, then the key it presses there.
    struct KeyAim {
        engine::Handle<engine::GameObject> object;  // a card, a button, the discard area
        int key = 0;                                 // pressed once the focus is there
    };
    enum class Phase { Arrange, Pairs, Open, Add, Discard };

    engine::Handle<GameManager> gm_;  // null once the controller is gone

    bool plan(GameManager& gm);
    void feed();
    bool planTurn(GameManager& gm);
    bool planArrange(GameManager& gm);
    bool planPairs(GameManager& gm);
    bool planOpen(GameManager& gm);
    bool planAdd(GameManager& gm);
    void planDiscard(GameManager& gm);
    void planDraw(GameManager& gm);
    void planButtonPress(const engine::GameObject* button);

    // Down at `from`, through `via`, up at `to`, `steps` moves per leg.
    void drag(engine::Vec2 from, const std::vector<engine::Vec2>& via, engine::Vec2 to,
              int steps = 4);
    void click(engine::Vec2 at);
    void press(int key);
    // The keys player: the next arrow toward the first aim, or its key once there.
    bool planKeys(GameManager& gm);
    // Keys mode: focus on `object`, then Enter (or `key`).
    void keyAim(const engine::GameObject* object, int key = -1);
    void wait(double seconds);
    // What the gesture just planned must have done: the card let go in a row's band is in that row.
    void expectRow(const engine::GameObject* card, int row);
    // "" when the rows hold the cards of `before` in the same order.
    std::string rackOrderKept(const RackRows& before) const;
    bool rackMoving(const GameManager& gm) const;
    int random(int below);

    std::deque<Event> pending_;
    std::deque<KeyAim> keyAims_;
    int keySteps_ = 0;  // arrows pressed toward the present aim
    double waitUntil_ = 0.0;
    Phase phase_ = Phase::Arrange;
    long long turnKey_ = -1;  // identifies the turn the phases belong to
    int arrangeMoves_ = 0;
    int addMoves_ = 0;
    bool openedThisTurn_ = false;
    bool jokerTried_ = false;
    bool dropTried_ = false;
    int discardTries_ = 0;
    int drawTries_ = 0;
    bool handCounted_ = false;
    double handEndSince_ = -1.0;
    long long turns_ = 0;
    uint64_t state_ = 0;
    std::string stuck_;
    // Checked once the last gesture has played out and the rack has settled.
    std::function<std::string()> expect_;
    const engine::Sight* sight_ = nullptr;  // what is drawn, while a plan is made
};

}  // namespace lumora::rack
