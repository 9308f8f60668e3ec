// TableArea's bot moves: what the table shows of a computer player's turn (the
// draw flight, the table cards of its melds and additions, the lay-down sound, its
// discard and the flight of a joker taken off the table). The rules have already
// changed the state when these run; nothing here decides anything.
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
#include "scene/CardNumberHolder.h"
#include "scene/CardPictures.h"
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
SoundSource* soundSource(engine::Component& host, Handle<SoundSource>& field, const char* objectName,
                         std::string_view clip) {
    if (SoundSource* s = field.Get()) return s;
    GameObject* holder = GameObject::Create(objectName, host.gameObject());
    SoundSource* s = holder->AddComponent<SoundSource>(std::string(clip));
    field = s;
    return s;
}

// Both sources are made together at the first bot move, so the scene holds the
// same objects from the first hand on, whichever sound is heard first.
void makeSoundSources(TableArea& area) {
    soundSource(area.host, area.flipCard_3, "FlipCard_3", engine::sounds::Draw);
    soundSource(area.host, area.openBotHandSound, "OpenBotHandSound", engine::sounds::LayDown);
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
    const auto& melds = table.middleCardSetList;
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
    engine::StartCoroutine(&host, PlayBotOpenHandSound(wait, playerID, delayIndex, delayMultiplier));
}

engine::Routine TableArea::PlayBotOpenHandSound(float wait, int playerID, int delayIndex,
                                                int delayMultiplier) {
    (void)playerID;
    co_await engine::WaitForSeconds{wait};
    makeSoundSources(*this);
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
    makeSoundSources(*this);
    flipCard_3->Play();
}

// --- The draw ----------------------------------------------------------------

void TableArea::CreateTweenForAIBotsPull(int playerId) {
    if (!isBot(playerId)) return;
    const int design = engine::Rng().Range(0, 2);
    GameObject* card = GameObject::Create("TempCardObject", frame.canvas.Get());
    card->SetTag("TempCardObject");
    engine::Image* image = card->AddComponent<engine::Image>();
    image->raycastTarget = false;
    image->sprite = backPicture(design);
    image->SetNativeSize();
    PlayDrawSound();
    card->SetLocalScale(kPullFlightScale);
    if (GameObject* from = deck.Get()) card->SetPosition(from->position());

    const Handle<GameObject> flying(card);
    const engine::PartHandle<TableArea> self(&host, this);
    engine::Sequence flight = tween::NewSequence(card);
    if (GameObject* seat = SeatCardImage(playerId)) {
        flight.Append(tween::Move(card, seat->position(), kPullFlightSeconds));
    } else {
        flight.AppendInterval(kPullFlightSeconds);
    }
    flight.Join(tween::Rotate(card, kPullTurn[playerId], kPullTurnSeconds))
        .Append(tween::Fade(image, 0.0f, kPullFadeSeconds))
        .AppendCallback([self, flying] {
            if (TableArea* gm = self.Get()) gm->DestroyOnAIPullCard(flying);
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



// --- A joker taken off the table -----------------------------------------------

void TableArea::CreateTweenForJokerAI(int playerID) {
    // A bot's hand got the joker from the rules already; only its flight is left.
    lumora::log::debug("CreateTweenForJokerAI çalıştı");
    if (lumora::log::debugEnabled())
        lumora::log::debug("JokerX " + std::to_string(jokerX) +
                           " JokerY:" + std::to_string(jokerY));
    if (playerID == lumora::kHumanPlayer) {
        canTouchable = false;
        // The rack lands the joker (givePlayerJoker) only when it expects it. The
        // rack's own moves say so right after the rule call that lands here
        // (ExpectJokerFlight); for any other caller (the watch player) the flight
        // expects itself. Starting once the caller is done tells the two apart.
        const int inFlightBefore = jokersInFlight;
        const engine::PartHandle<TableArea> self(&host, this);
        engine::Invoke(&host, "CreateTweenForJokerAI", 0.0f, [self, inFlightBefore] {
            TableArea* gm = self.Get();
            if (!gm) return;
            if (gm->jokersInFlight <= inFlightBefore) gm->jokersInFlight += 1;
            GameObject* joker = gm->MakeFlyingJoker();
            GameObject* target = gm->TableCardSeat(lumora::kHumanPlayer);
            const Vec2 to = target ? target->position() : joker->position();
            const Handle<GameObject> flying(joker);
            tween::Scale(joker, Vec2{1.0f, 1.0f}, kJokerGrowSeconds);
            tween::Move(joker, to, kJokerFlightSeconds)
                .OnComplete([self, flying] {
                    TableArea* g = self.Get();
                    if (g && g->humanJokerLanded) g->humanJokerLanded(flying.Get());
                })
                // A flight cut short (the clean-up) never arrives: it is no longer awaited.
                .OnKill([self] {
                    TableArea* g = self.Get();
                    if (g && g->jokersInFlight > 0) g->jokersInFlight -= 1;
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
    GameObject* joker = GameObject::Create("JokerToAI", frame.canvas.Get());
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
    const engine::PartHandle<TableArea> self(&host, this);
    engine::Sequence flight = tween::NewSequence(card);
    if (GameObject* seat = SeatCardImage(playerID)) {
        flight.Append(tween::Move(card, seat->position(), speeds.fromCornerToBot));
    } else {
        flight.AppendInterval(speeds.fromCornerToBot);
    }
    flight.Join(tween::Rotate(card, kCornerTurn[playerID], kCornerTurnSeconds))
        .AppendCallback([self, taken, pileHandle, pileIndex] {
            if (TableArea* gm = self.Get()) {
                gm->DestroyOnTweenFromCornerFinish(taken, pileHandle, pileIndex);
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




