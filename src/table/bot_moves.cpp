// TableArea's bot moves: what the table shows of a computer player's turn (the
// draw flight, the table cards of its melds and additions, the lay-down sound, its
// discard and the flight of a joker taken off the table). The rules have already
// changed the state when these run; nothing here decides anything. At the end,
// GameManager's model wiring: the moves made on the table and their hand-end points.
//
// Every flight is bound to the object it moves: when the object is destroyed
// (the next hand's clean-up, say) its tweens die without their completions.
#include <algorithm>
#include <string>

#include "rules/Card.h"
#include "engine/Components.h"
#include "engine/Platform.h"
#include "engine/SoundSource.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "localization/LearningTexts.h"
#include "log/Log.h"
#include "rules/TableTrace.h"
#include "shell/CardNumberHolder.h"
#include "shell/CardPictures.h"
#include "shell/GameManager.h"
#include "table/TableArea.h"

using engine::GameObject;
using engine::Handle;
using engine::Vec2;
namespace tween = engine::tween;

namespace {

constexpr float kPullFlightScale = 0.55f;
constexpr float kPullFlightSeconds = 1.0f;
constexpr float kPullTurnSeconds = 0.5f;
constexpr float kPullFadeSeconds = 0.3f;
constexpr float kDiscardScale = 0.6f;
constexpr float kDiscardTiltSeconds = 0.01f;
constexpr int kTiltMin = -11;  // whole degrees, -11 .. 10
constexpr int kTiltEnd = 11;
constexpr float kJokerGrowSeconds = 1.0f;
constexpr float kJokerFlightSeconds = 1.1f;
constexpr float kJokerShrinkToBot = 0.45f;
constexpr float kReplacedJokerLife = 2.0f;
constexpr float kCornerTurnSeconds = 0.4f;
// Spacing of the lay-down sounds of one opening.
constexpr float kLayDownSoundStep = 0.313f;
// A played clone of the lay-down sound is removed this long after it sounded.
constexpr float kSoundCloneLife = 1.0f;
// Height / width of a card picture, for a table card whose picture is missing.
constexpr float kCardAspect = 1.4f;

// The draw flight turns the back towards each bot's seat; a taken discard turns
// towards the bot the other way.
constexpr float kPullTurn[4] = {0.0f, 90.0f, -180.0f, -90.0f};
constexpr float kCornerTurn[4] = {0.0f, -90.0f, 0.0f, 90.0f};

bool isBot(int playerID) {
    return playerID >= 1 && playerID < lumora::kPlayerCount;
}

// Card pictures by the card's file name, from the table's one lookup; null when
// there is none (the image then stays empty and the move goes on).
engine::SpritePtr facePicture(const std::string& fileName) {
    return lumora::shell::CardPicture(fileName);
}
engine::SpritePtr smallFacePicture(const std::string& fileName) {
    return lumora::shell::SmallCardPicture(fileName);
}
engine::SpritePtr backPicture(int design) {
    return lumora::shell::BackPicture(design);
}

// A sound source on the controller's object, made when the scene gave none.
SoundSource* soundSource(GameManager& gm, Handle<SoundSource>& field, const char* objectName,
                         std::string_view clip) {
    if (SoundSource* s = field.Get()) return s;
    GameObject* holder = GameObject::Create(objectName, gm.gameObject());
    SoundSource* s = holder->AddComponent<SoundSource>(std::string(clip));
    field = s;
    return s;
}

// Both sources are made together at the first bot move, so the scene holds the
// same objects from the first hand on, whichever sound is heard first.
void makeSoundSources(GameManager& gm) {
    soundSource(gm, gm.tableArea.flipCard_3, "FlipCard_3", engine::sounds::Draw);
    soundSource(gm, gm.tableArea.openBotHandSound, "OpenBotHandSound", engine::sounds::LayDown);
}

std::string tableCardName(int meld, int position) {
    return "Element_" + std::to_string(meld) + "_" + std::to_string(position);
}

}  // namespace

// --- Table cards -------------------------------------------------------------

void TableArea::OpenAIHand(int cardNum, int countOfThisSet, int listIndex, int indexInCardSet,
                           int playerID, float delayTime) {
    (void)countOfThisSet;
    lumora::log::debug("OpenAIHandÇalıştı.");
    CreateOpenedCardsForAI(openedCards.Get(), cardNum, listIndex, indexInCardSet, playerID,
                           delayTime);
}

void TableArea::CardSetsToMiddle(int meldIndex, int playerID, float delayTime) {
    const auto& melds = gm_.table.middleCardSetList;
    if (meldIndex < 0 || static_cast<size_t>(meldIndex) >= melds.size()) return;
    const auto& codes = melds[static_cast<size_t>(meldIndex)].cardNumbers;
    const int count = static_cast<int>(codes.size());
    for (int k = 0; k < count; ++k) {
        OpenAIHand(codes[static_cast<size_t>(k)], count, k, meldIndex, playerID, delayTime);
    }
}

void TableArea::CreateOpenedCardsForAI(int cardNum, int position, int meldIndex, int playerID,
                                       float delayTime) {
    CreateOpenedCardsForAI(openedCards.Get(), cardNum, position, meldIndex, playerID, delayTime);
}

GameObject* TableArea::CreateOpenedCardsForAI(GameObject* _transform, int cardNum, int listIndex,
                                              int indexInCardSet, int playerID, float delayTime) {
    GameObject* card = GameObject::Create(tableCardName(indexInCardSet, listIndex), _transform);
    card->AddComponent<CardNumberHolder>(cardNum);
    engine::Image* image = card->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->sprite = smallFacePicture(lumora::cardFileNameOf(cardNum));
    if (image->sprite) {
        image->SetNativeSize();
        // The first table card fixes the scale of them all. A table without a
        // card width yet shows the picture as it is and leaves the scale unset.
        if (smallCardScale < 0.0f && smallCardWidth > 0.0f && image->sprite->width() > 0) {
            smallCardScale = smallCardWidth / static_cast<float>(image->sprite->width());
            smallCardHeight = static_cast<float>(image->sprite->height()) * smallCardScale;
        }
    }
    const float scale = smallCardScale > 0.0f ? smallCardScale : 1.0f;
    if (!image->sprite) {
        // No picture: a blank card of the table-card size, so the meld keeps its shape.
        const float width = smallCardWidth > 0.0f ? smallCardWidth : 60.0f;
        const float height = smallCardHeight > 0.0f ? smallCardHeight : width * kCardAspect;
        card->SetSize({width / scale, height / scale});
    }
    card->SetLocalScale(scale);
    card->SetAnchor({0.0f, 1.0f});
    card->SetPivot({0.0f, 1.0f});
    // Shown later: by the table layout after the delay, or by the caller (-1).
    if (delayTime > 0.0f || delayTime == -1.0f) image->color.a = 0.0f;
    if (GameObject* seat = TableCardSeat(playerID)) card->SetPosition(seat->position());

    if (indexInCardSet < 0 || listIndex < 0) {
        lumora::log::error("CreateOpenedCardsForAI: no table meld " +
                           std::to_string(indexInCardSet) + " position " +
                           std::to_string(listIndex));
        return card;
    }
    // A meld index past the end (a meld whose cards were never made) grows the list
    // to it instead of writing past its end.
    const size_t meld = static_cast<size_t>(indexInCardSet);
    if (meld >= middleSmallCardObjects.size()) middleSmallCardObjects.resize(meld + 1);
    auto& cards = middleSmallCardObjects[meld];
    const size_t position = static_cast<size_t>(listIndex);
    if (position >= cards.size()) {
        cards.emplace_back(card);
    } else {
        cards[position] = card;
    }
    if (delayTime > 0.0f) cardobjects_delay.push_back(ObjectDelay{card, delayTime});
    return card;
}

void TableArea::ShiftTableCardsUp(int meldIndex) {
    if (meldIndex < 0 || static_cast<size_t>(meldIndex) >= middleSmallCardObjects.size()) return;
    auto& cards = middleSmallCardObjects[static_cast<size_t>(meldIndex)];
    for (size_t k = 0; k < cards.size(); ++k) {
        if (GameObject* card = cards[k].Get()) {
            card->SetName(tableCardName(meldIndex, static_cast<int>(k + 1)));
        }
    }
    // Position 0 is free for the card put in front.
    cards.insert(cards.begin(), Handle<GameObject>{});
}

void TableArea::DestroyJoker(int meldIndex, int position) {
    if (meldIndex < 0 || position < 0 ||
        static_cast<size_t>(meldIndex) >= middleSmallCardObjects.size()) {
        return;
    }
    const auto& cards = middleSmallCardObjects[static_cast<size_t>(meldIndex)];
    if (static_cast<size_t>(position) >= cards.size()) return;
    GameObject* joker = cards[static_cast<size_t>(position)].Get();
    if (!joker) return;
    // The card that takes its place gets its name at once, so a lookup by name
    // finds that card and not the joker on its way out.
    joker->SetName("ReplacedJoker_" + std::to_string(meldIndex) + "_" + std::to_string(position));
    engine::Destroy(joker, kReplacedJokerLife);
}

// --- Sounds ------------------------------------------------------------------

void TableArea::PlayBotOpenSound(float wait, int playerID, int delayIndex, int delayMultiplier) {
    engine::StartCoroutine(&gm_, PlayBotOpenHandSound(wait, playerID, delayIndex, delayMultiplier));
}

engine::Routine TableArea::PlayBotOpenHandSound(float wait, int playerID, int delayIndex,
                                                int delayMultiplier) {
    (void)playerID;
    co_await engine::WaitForSeconds{wait};
    makeSoundSources(gm_);
    SoundSource* source = openBotHandSound.Get();
    GameObject* original = source->gameObject();
    // A clone per meld: the sounds of one opening overlap instead of restarting.
    GameObject* clone = engine::Instantiate(*original, original->parent());
    clone->SetTag("WillBeDeleted");
    const float delay = static_cast<float>(delayMultiplier * delayIndex) * kLayDownSoundStep;
    if (SoundSource* sound = clone->GetComponent<SoundSource>()) sound->PlayDelayed(delay);
    engine::Destroy(clone, delay + kSoundCloneLife);
}

void TableArea::PlayDrawSound() {
    makeSoundSources(gm_);
    flipCard_3->Play();
}

// --- The draw ----------------------------------------------------------------

void TableArea::CreateTweenForAIBotsPull(int playerId) {
    if (!isBot(playerId)) return;
    const int design = engine::Rng().Range(0, 2);
    GameObject* card = GameObject::Create("TempCardObject", gm_.frame.canvas.Get());
    card->SetTag("TempCardObject");
    engine::Image* image = card->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->sprite = backPicture(design);
    image->SetNativeSize();
    PlayDrawSound();
    card->SetLocalScale(kPullFlightScale);
    if (GameObject* from = deck.Get()) card->SetPosition(from->position());

    const Handle<GameObject> flying(card);
    const Handle<GameManager> self(&gm_);
    engine::Sequence flight = tween::NewSequence(card);
    if (GameObject* seat = SeatCardImage(playerId)) {
        flight.Append(tween::Move(card, seat->position(), kPullFlightSeconds));
    } else {
        flight.AppendInterval(kPullFlightSeconds);
    }
    flight.Join(tween::Rotate(card, kPullTurn[playerId], kPullTurnSeconds))
        .Append(tween::Fade(image, 0.0f, kPullFadeSeconds))
        .AppendCallback([self, flying] {
            if (GameManager* gm = self.Get()) gm->tableArea.DestroyOnAIPullCard(flying);
        });
}

void TableArea::DestroyOnAIPullCard(Handle<GameObject> go) {
    engine::Destroy(go);
}

// --- The discard -------------------------------------------------------------

GameObject* TableArea::CreateBotDiscardPicture(int code) {
    GameObject* card = GameObject::Create("DropCard_" + std::to_string(PilePictures().size()),
                                          thrownCardImgParent.Get());
    card->SetTag("Card_drop");
    card->AddComponent<CardNumberHolder>(code);
    engine::Image* image = card->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->sprite = facePicture(lumora::cardFileNameOf(code));
    image->SetNativeSize();
    image->color = engine::Color::White();
    card->SetLocalScale(kDiscardScale);
    tween::LocalRotate(card, static_cast<float>(engine::Rng().Range(kTiltMin, kTiltEnd)),
                       kDiscardTiltSeconds);
    return card;
}

void TableArea::CreateTweenForBotThrow(int playerId, int card, float delayTime, bool nextMove) {
    GameObject* picture = CreateBotDiscardPicture(card);
    CreateTweenForBotThrow(playerId, picture, delayTime, nextMove);
}

void TableArea::CreateTweenForBotThrow(int playerId, GameObject* card, float delayTime,
                                       bool nextMove) {
    if (card) {
        if (GameObject* seat = SeatCardImage(playerId)) card->SetPosition(seat->position());
        if (auto* image = card->GetComponent<engine::Image>()) image->color.a = 0.0f;
    }
    // The flight shows the card and passes the turn on when it lands. A bot that
    // finished leaves its card hidden; the hand end takes over.
    if (nextMove)
        engine::StartCoroutine(&gm_, gm_.match.DelayTime(Handle<GameObject>(card), delayTime));
}

// --- A joker taken off the table -----------------------------------------------

void TableArea::CreateTweenForJokerAI(int playerID) {
    // A bot's hand got the joker from the rules already; only its flight is left.
    lumora::log::debug("CreateTweenForJokerAI çalıştı");
    if (lumora::log::debugEnabled())
        lumora::log::debug("JokerX " + std::to_string(jokerX) +
                           " JokerY:" + std::to_string(jokerY));
    if (playerID == lumora::kHumanPlayer) {
        gm_.match.canTouchable = false;
        // The rack lands the joker (givePlayerJoker) only when it expects it. The
        // rack's own moves say so right after the rule call that lands here
        // (ExpectJokerFlight); for any other caller (the watch player) the flight
        // expects itself. Starting once the caller is done tells the two apart.
        const int inFlightBefore = gm_.rack.jokersInFlight;
        const Handle<GameManager> self(&gm_);
        engine::Invoke(&gm_, "CreateTweenForJokerAI", 0.0f, [self, inFlightBefore] {
            GameManager* gm = self.Get();
            if (!gm) return;
            if (gm->rack.jokersInFlight <= inFlightBefore) gm->rack.jokersInFlight += 1;
            GameObject* joker = gm->tableArea.MakeFlyingJoker();
            GameObject* target = gm->tableArea.TableCardSeat(lumora::kHumanPlayer);
            const Vec2 to = target ? target->position() : joker->position();
            const Handle<GameObject> flying(joker);
            tween::Scale(joker, Vec2{1.0f, 1.0f}, kJokerGrowSeconds);
            tween::Move(joker, to, kJokerFlightSeconds)
                .OnComplete([self, flying] {
                    if (GameManager* g = self.Get()) g->rack.givePlayerJoker(flying.Get());
                })
                // A flight cut short (the clean-up) never arrives: it is no longer awaited.
                .OnKill([self] {
                    GameManager* g = self.Get();
                    if (g && g->rack.jokersInFlight > 0) g->rack.jokersInFlight -= 1;
                });
        });
        return;
    }
    if (!isBot(playerID)) return;
    GameObject* joker = MakeFlyingJoker();
    const Vec2 natural = {1.0f, 1.0f};
    tween::Scale(joker, natural * kJokerShrinkToBot, kJokerGrowSeconds);
    GameObject* seat = SeatCardImage(playerID);
    const Vec2 to = seat ? seat->position() : joker->position();
    const Handle<GameObject> flying(joker);
    tween::Move(joker, to, kJokerFlightSeconds).OnComplete([flying] { engine::Destroy(flying); });
}

GameObject* TableArea::MakeFlyingJoker() {
    GameObject* joker = GameObject::Create("JokerToAI", gm_.frame.canvas.Get());
    // Tagged like the other flights, so a clean-up mid-flight removes it too.
    joker->SetTag("AnimationCards");
    // (jokerX, jokerY) is the table card's top-left corner; start over its middle.
    const float tableWidth = smallCardWidth * tableCardScale;
    joker->SetPosition(
        {jokerX + tableWidth / 2.0f, jokerY - smallCardHeight * tableCardScale / 2.0f});
    engine::Image* image = joker->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->sprite = facePicture(lumora::cardFileNameOf(lumora::kJoker));
    image->SetNativeSize();
    // It starts at the size of the table card it leaves; the flights scale from there.
    const float width = joker->size().x;
    if (width > 0.0f && tableWidth > 0.0f) joker->SetLocalScale(tableWidth / width);
    return joker;
}

// --- Taking the top discard ----------------------------------------------------

void TableArea::TweenFromCorner(int playerID) {
    GameObject* pile = thrownCardImgParent.Get();
    std::vector<GameObject*> shown = PilePictures();
    // The top picture no longer shows the pile, wherever it goes now.
    if (!shown.empty())
        if (auto* holder = shown.back()->GetComponent<CardNumberHolder>())
            holder->numberOfOpenedCard = lumora::kEmpty;
    // Only a bot's taking flies; the pile stays in its layer otherwise.
    if (!isBot(playerID) || !pile || pile->childCount() == 0) return;
    GameObject* card = pile->GetChild(pile->childCount() - 1);
    const int pileIndex = pile->GetSiblingIndex();
    pile->SetAsLastSibling();

    const Handle<GameObject> taken(card);
    const Handle<GameObject> pileHandle(pile);
    const Handle<GameManager> self(&gm_);
    engine::Sequence flight = tween::NewSequence(card);
    if (GameObject* seat = SeatCardImage(playerID)) {
        flight.Append(tween::Move(card, seat->position(), gm_.playSpeedFromCornerToBot));
    } else {
        flight.AppendInterval(gm_.playSpeedFromCornerToBot);
    }
    flight.Join(tween::Rotate(card, kCornerTurn[playerID], kCornerTurnSeconds))
        .AppendCallback([self, taken, pileHandle, pileIndex] {
            if (GameManager* gm = self.Get()) {
                gm->tableArea.DestroyOnTweenFromCornerFinish(taken, pileHandle, pileIndex);
            }
        })
        // A flight cut short still puts the pile back in its layer.
        .OnKill([pileHandle, pileIndex] {
            if (GameObject* p = pileHandle.Get()) p->SetSiblingIndex(pileIndex);
        });
}

void TableArea::DestroyOnTweenFromCornerFinish(Handle<GameObject> latestGo,
                                               Handle<GameObject> latestGoParent,
                                               int indexOfLatestGoParent) {
    engine::Destroy(latestGo);
    if (GameObject* parent = latestGoParent.Get()) parent->SetSiblingIndex(indexOfLatestGoParent);
}

// --- A computer player's turn on the table ------------------------------------

lumora::MoveResult GameManager::ApplyHumanMove(const lumora::Move& move, lumora::Events& events,
                                               bool traced) {
    events.clear();
    const lumora::MoveResult result = table.apply(move, &events);
    if (!result.ok) return result;
    if (traced) lumora::traceEvents(table, events);
    TakeHandEndPoints(events);
    return result;
}

void TableArea::ShowAddedCard(int seat, const lumora::Events& events, size_t index, float delay) {
    const lumora::Event& e = events[index];
    const bool jokerBack =
        index + 1 < events.size() && events[index + 1].type == lumora::EventType::JokerReturned;
    if (jokerBack) {
        // The joker's flight starts where its table card stands (0, 0 with no table).
        float x = 0.0f;
        float y = 0.0f;
        GetTableCardPosition(e.meld, e.position, x, y);
        jokerX = x;
        jokerY = y;
        DestroyJoker(e.meld, e.position);
        CreateTweenForJokerAI(seat);
    } else if (e.position == 0) {
        ShiftTableCardsUp(e.meld);
    }
    CreateOpenedCardsForAI(e.card, e.position, e.meld, seat, delay);
}

bool GameManager::AddHumanCard(int code, int slot, int meld, lumora::JokerEnd end, float delay) {
    lumora::Move move;
    move.type = lumora::MoveType::AddCard;
    move.seat = lumora::kHumanPlayer;
    move.card = static_cast<std::int8_t>(code);
    move.slot = static_cast<std::int8_t>(slot);
    move.meld = static_cast<std::int8_t>(meld);
    move.end = end;
    const lumora::Table::Hand before = hand(lumora::kHumanPlayer);
    lumora::Events events;
    if (!ApplyHumanMove(move, events).ok) return false;
    // A joker taken back is in the hand at once; its card shows on the rack when its
    // flight lands (givePlayerJoker).
    const auto& held = hand(lumora::kHumanPlayer);
    for (int s = 0; s < lumora::kHandSlots; ++s) {
        if (held[static_cast<size_t>(s)] == lumora::kJoker &&
            before[static_cast<size_t>(s)] != lumora::kJoker)
            rack.jokerSlotsAwaited.push_back(s);
    }
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].type == lumora::EventType::CardAdded)
            tableArea.ShowAddedCard(lumora::kHumanPlayer, events, i, delay);
    return true;
}

void GameManager::TakeHandEndPoints(const lumora::Events& events) {
    for (const lumora::Event& e : events) {
        if (e.type != lumora::EventType::HandOver) continue;
        handScoredOnTable = true;
    }
}

void GameManager::PlayBotTurn(int seat) {
    if (table.in_game_player_turn != seat || table.phase == lumora::Phase::HandOver) {
        lumora::log::error("PlayBotTurn: player " + std::to_string(seat) + " is not on turn");
        return;
    }
    float turnDelay = playSpeedFromCornerToBot;
    bool laid = false;
    tableArea.botTurnDelay = turnDelay;
    lumora::BotPlayer& bot = bots[static_cast<size_t>(seat)];
    // A turn is a draw, a few lay-downs and the discard; the bound only guards a
    // player that would never discard.
    for (int step = 0; step < 64; ++step) {
        const lumora::Move move = bot.next(lumora::SeatView::of(table, seat));
        lumora::Events events;
        const lumora::MoveResult result = table.apply(move, &events);
        if (!result.ok) {
            lumora::log::error("PlayBotTurn: player " + std::to_string(seat) +
                               " named a move the rules refuse (" + result.refusal + ")");
            return;
        }
        lumora::traceEvents(table, events);
        TakeHandEndPoints(events);
        tableArea.ShowBotMove(seat, move, events, turnDelay, laid);
        if (move.type == lumora::MoveType::Discard) return;
    }
    lumora::log::error("PlayBotTurn: player " + std::to_string(seat) + " did not discard");
}

namespace {

// The line over a computer player's name (made with the seat) says what it opened
// with; the hand's clean-up hides it.
void ShowOpeningLine(GameManager& gm, int seat, const std::string& text) {
    engine::Text* name = gm.tableArea.seats[static_cast<size_t>(seat)].name.Get();
    engine::GameObject* line = name ? name->gameObject()->Find("OpeningLine") : nullptr;
    if (!line) return;
    line->GetComponent<engine::Text>()->text = text;
    line->SetActive(true);
}

}  // namespace

void TableArea::ShowBotMove(int seat, const lumora::Move& move, const lumora::Events& events,
                            float& turnDelay, bool& laid) {
    using lumora::EventType;
    const float openStep = gm_.playSpeedOpenHand;
    int laidInMove = 0;
    for (size_t i = 0; i < events.size(); ++i) {
        const lumora::Event& e = events[i];
        switch (e.type) {
            case EventType::Drawn:
                PlayDrawSound();
                CreateTweenForAIBotsPull(seat);
                gm_.match.UpdateTotalDeckCardsOnStartOfGame();
                break;
            case EventType::TookDiscard:
                TweenFromCorner(seat);
                break;
            case EventType::Opened: {
                const std::string label = GetBotNameLabel(seat);
                const std::string n = std::to_string(e.amount);
                if (e.pairs) {
                    gm_.match.SetWarning(label + " " + n + " " +
                                         gm_.GetLocalizedText("çift açıyor!"));
                    ShowOpeningLine(gm_, seat, lumora::learning::OpenedLabel(e.amount, true));
                } else {
                    gm_.match.SetWarning(label + " " + n + " " +
                                         gm_.GetLocalizedText("puanlık seri açıyor!"));
                    ShowOpeningLine(gm_, seat, lumora::learning::OpenedLabel(e.amount, false));
                }
                break;
            }
            case EventType::MeldLaid:
                CardSetsToMiddle(
                    e.meld, seat,
                    gm_.playSpeedFromCornerToBot + openStep * static_cast<float>(laidInMove));
                // Series are laid with a sound each; pairs go down quietly.
                if (!move.pairs) PlayBotOpenSound(0.8f, seat, laidInMove, 1);
                ++laidInMove;
                break;
            case EventType::CardAdded: {
                const bool joker = e.card == lumora::kJoker;
                // The joker goes down at once; a card after the lay-downs before it.
                if (!joker) turnDelay += openStep;
                ShowAddedCard(seat, events, i, joker ? 0.0f : turnDelay);
                if (joker) turnDelay += openStep;
                laid = true;
                break;
            }
            case EventType::Discarded: {
                if (laid) gm_.rack.UpdateMiddleCardPosition();
                laid = false;
                botTurnDelay = turnDelay;
                const float throwDelay = turnDelay + gm_.playSpeedTurn;
                bool finished = false;
                for (const lumora::Event& after : events)
                    finished =
                        finished || (after.type == EventType::HandOver && after.seat == seat);
                if (finished) {
                    gm_.match.OnFinishAction(seat, e.card, throwDelay);
                    CreateTweenForBotThrow(seat, e.card, throwDelay, false);
                } else {
                    CreateTweenForBotThrow(seat, e.card, throwDelay, true);
                }
                break;
            }
            default:
                break;
        }
    }
    if (laidInMove > 0) {
        turnDelay += openStep * static_cast<float>(laidInMove);
        laid = true;
    }
}
