// The match flow's setup: the match options with their stored keys, the
// start of a match or a hand (InitGame) and the clean-up before the next one.
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

#include "localization/LocalizationManager.h"
#include "engine/Input.h"
#include "engine/Store.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "localization/LearningTexts.h"
#include "log/Log.h"
#include "match/MatchFlow.h"
#include "rules/Scoring.h"
#include "rules/TableTrace.h"
#include "settings/StoredKeys.h"
#include "scene/Layout.h"
#include "table/AINameGenerator.h"

namespace keys = lumora::settings::keys;
namespace defaults = lumora::settings::defaults;

namespace {

constexpr int kOpeningMinimums[4] = {51, 71, 81, 101};
// Option buttons: the selected one is tinted beige, the others white.
using lumora::layout::kSelectedOption;
using lumora::layout::kUnselectedOption;

void tint(const engine::Handle<engine::Image>& image, bool selected) {
    if (engine::Image* img = image.Get()) {
        img->color = selected ? kSelectedOption : kUnselectedOption;
    }
}

// Selected mode button opaque white, the other fully transparent.
void showMode(MatchFlow& match, bool katlamali) {
    for (auto [image, on] :
         {std::pair{match.katlamaliGO, katlamali}, {match.katlamasizGO, !katlamali}}) {
        if (engine::Image* img = image.Get()) {
            img->color = engine::Color::White();
            img->color.a = on ? 1.0f : 0.0f;
        }
    }
}

// A stored integer option: the int itself, or a string holding a whole number
// (a hand-edited settings file). Empty when absent or unreadable.
std::optional<int> storedInt(const char* key) {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(key)) return std::nullopt;
    const int sentinel = INT_MIN;
    const int v = store.GetInt(key, sentinel);
    if (v != sentinel) return v;
    const std::string s = store.GetString(key);
    int parsed = 0;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), parsed);
    if (!s.empty() && ec == std::errc() && ptr == s.data() + s.size()) return parsed;
    return std::nullopt;
}

}  // namespace

// The computer players play at the stored level from this hand on; a player whose
// level is unchanged is kept as it is.
void MatchFlow::UseStoredBotLevel() {
    const lumora::BotLevel level = Options::StoredBotLevel();
    for (int p = 1; p < lumora::kPlayerCount; ++p) {
        lumora::BotPlayer& bot = bots[static_cast<size_t>(p)];
        if (bot.options().level == level) continue;
        lumora::BotOptions options = bot.options();
        options.level = level;
        options.seed = static_cast<uint64_t>(p);  // each seat a source of its own
        bot = lumora::BotPlayer(options);
    }
}

void MatchFlow::StartNewGame() {
    frame.ResetFireworks();
    options.CheckPlayerName();
    DealOnTable(true);
    InitGame();
}

void MatchFlow::StartNewHand() {
    DealOnTable(false);
    InitGame();
}

void MatchFlow::DealOnTable(bool newMatch) {
    ShowBotNames();
    UseStoredBotLevel();
    // The match as the scene's options and the last hand left it.
    table.tempMinTotalOpen = table.tempMinTotalOpen;
    // The doubling mode is set from the stored option right after the deal.
    table.tempIsKatlamali = false;
    lumora::Events events;
    if (newMatch) {
        table.StartNewGame(&events);
    } else {
        table.StartNewHand(&events);
    }
    lumora::traceEvents(table, events);
    if (newMatch) recorder.MatchStarted(0);
    recorder.SetBotNames(StoredBotNames());
    recorder.Step(events);
    tableArea.shownTurn = table.in_game_player_turn;
    handOverShown = false;
    tableArea.handScoredOnTable = false;

    if (table.numOfPlayedGame == table.finishNum)
        services->PreloadRewardedVideo();
    rack.isCardPullFromCorner = false;
    rack.SetPairsButtonLabel("textList_19");
    const bool humanStarts = table.player_turn == lumora::kHumanPlayer;
    tableArea.SetDiscardPileReceivesHits(!humanStarts);
    if (humanStarts) {
        tableArea.OpenCardsThrowBG(true);
    } else {
        tableArea.CloseCardsThrowBG();
    }
    rack.canPullCard = false;
    rack.canThrowCard = humanStarts;
    if (!humanStarts) InvokePlayBot();
}

void MatchFlow::InitGame() {
    // 1. Result flag and the hand's opening minimum.
    playerWonLastGame = false;
    table.minTotalOpen = tempMinTotalOpen;
    WritePointsLabel(rack.rackReading.seriCount);

    // 2. Doubling mode from the store.
    SetGameModeOnStartOfTheGame();

    // 3. Table cards, touch, table-card width, the tween-cache clearing.
    tableArea.middleSmallCardObjects.clear();
    tableArea.cardobjects_delay.clear();
    tableArea.canTouchable = true;
    if (engine::GameObject* area = tableArea.openedCards.Get()) {
        tableArea.smallCardWidth = std::floor(area->size().x / 14.0f);
    }
    isSignButtonClick = false;
    engine::CancelInvoke(&host, "ClearTweenCache");
    engine::InvokeRepeating(&host, "ClearTweenCache", 1.0f, 15.0f,
                            [] { engine::tween::ClearCache(); });

    // 4. The bots' stacks; the deal animation's leftovers go.
    for (const TableArea::Seat& seat : tableArea.seats) {
        if (engine::GameObject* o = seat.cards.Get()) o->SetActive(true);
    }
    for (TableArea::Seat& seat : tableArea.seats) {
        engine::Destroy(seat.animCards);
        seat.animCards.Reset();
    }

    // 5.-6. Announce the hand; the mode field follows the store.
    SendWarningOnStartOfTheGame();
    FindTheGameMode();

    // 7. Rack anchor height; the hand counter fades in.
    if (engine::GameObject* anchor = frame.anchorPanel.Get())
        frame.show_startY = anchor->position().y;
    SetGameTurnText();
    if (engine::Text* counter = gameTurnFadeInText.Get()) {
        engine::tween::Fade(counter, 1.0f, 2.0f);
    }

    // 8.-9. Match length and opening minimum from the store.
    SetDefaultGameLenght();
    if (engine::Storage().HasKey(keys::GameFinishCount)) {
        const std::optional<int> stored = storedInt(keys::GameFinishCount);
        // Only the minimums the options offer: 2147483647 would open no hand, ever.
        if (stored && std::find(std::begin(kOpeningMinimums), std::end(kOpeningMinimums),
                                *stored) != std::end(kOpeningMinimums)) {
            SetDefaultGameFinishCount(*stored);
        } else {
            lumora::log::warning("stored GameFinishCount is not 51, 71, 81 or 101; using " +
                                 std::to_string(defaults::GameFinishCount));
            SetDefaultGameFinishCount(defaults::GameFinishCount);
        }
    } else {
        for (size_t i = 0; i < gamePointList.size(); ++i) tint(gamePointList[i], i == 0);
    }

    // 10. Card objects of all hands; the rack arc once per run.
    cardCount =
        table.player_turn == lumora::kHumanPlayer ? lumora::kHandSlots : lumora::kDealtCards;
    // A continued hand may hold a card in any slot.
    rack.CreateCardSprites(resumingSaved ? lumora::kHandSlots : cardCount);
    if (!rack.isEllipseCreated) {
        rack.CreateElipsLine();
        rack.GetYValuesOfCards();
    }

    // 11. Speed, indicator card, the rack's hand the first time.
    tableArea.CreateGostergeCard();
    if (!rack.isEllipseCreated) {
        rack.SetHandOrientationOnStart();
        rack.isEllipseCreated = true;
    }
    options.RestoreGameSpeed();

    // 12. Deck, rack layout, the ad image's layer.
    tableArea.InitDeck();
    rack.SortCards();
    tableArea.SetSiblingIndexOfAdImage();
    for (int row = 0; row < 3; ++row) rack.SortLineOnEndOfDrag(row);
    rack.AlignOnButtonClick();

    // 13. Counters.
    tableArea.UpdateTotalDeckCardsOnStartOfGame();

    // 14. The turn marker follows the player on turn.
    engine::CancelInvoke(&host, "TurnAnimationActivator");
    engine::InvokeRepeating(&host, "TurnAnimationActivator", 0.1f, 0.1f,
                            [this] { tableArea.TurnAnimationActivator(); });
}

namespace {

// Leaving the score board: an interstitial due since the hand end shows first (the
// player has seen the result by now), and `start` runs once it is closed.
void afterDueInterstitial(MatchFlow& match, void (*start)(MatchFlow&)) {
    engine::PartHandle<MatchFlow> self(&match.host, &match);
    match.services->ShowDueInterstitial([self, start] {
        if (MatchFlow* m = self.Get()) start(*m);
    });
}

}  // namespace

void MatchFlow::RestartGame() {
    afterDueInterstitial(*this, [](MatchFlow& m) {
        m.frame.ResetFireworks();
        m.table.numOfPlayedGame = 0;
        if (engine::GameObject* panel = m.frame.popUpPanel.Get()) panel->SetActive(false);
        m.ChangeBotNamesOrShowThem();  // a new match: new names
        m.OnGameStarted();
    });
}

void MatchFlow::LoadNewHand() {
    afterDueInterstitial(*this, [](MatchFlow& m) {
        if (engine::GameObject* panel = m.frame.popUpPanel.Get()) panel->SetActive(false);
        m.ChangeBotNamesOrShowThem();  // within a match the names stay
        m.OnGameStarted();
    });
}

void MatchFlow::OnGameStarted() {
    // 1. Nothing of the last hand may run on: tweens, delayed calls, routines.
    if (clearTweens) clearTweens();
    engine::CancelInvoke(&host);
    engine::StopAllCoroutines(&host);
    handEndRunning = false;
    // A start still under way (its opening card or deal) went with its tweens: the
    // one asked for now is the start that counts.
    if (dropStartUnderWay) dropStartUnderWay();
    // A joker flying to the rack went with its tweens and never lands: the next
    // hand's rack must not wait for it.
    tableArea.jokersInFlight = 0;
    rack.jokerSlotsAwaited.clear();

    // 3. Leftover pictures of flights, discards and sounds.
    for (const char* tag : {"WillBeDeleted", "AnimationCards", "Card_drop", "TempCardObject"}) {
        for (engine::GameObject* o : engine::GameObject::FindGameObjectsWithTag(tag))
            engine::Destroy(o);
    }

    // 4. The hand's scene.
    if (tableArea.isGameStarted) {
        tableArea.isGameStarted = false;
        engine::Destroy(rack.playerCards);
        rack.playerCards.Reset();
        if (engine::GameObject* area = tableArea.openedCards.Get()) {
            for (int i = area->childCount() - 1; i >= 0; --i) engine::Destroy(area->GetChild(i));
        }
        tableArea.middleSmallCardObjects.clear();
        tableArea.cardobjects_delay.clear();
        for (const TableArea::Seat& seat : tableArea.seats) {
            if (engine::GameObject* o = seat.cards.Get()) o->SetActive(false);
        }
        for (const TableArea::Seat& seat : tableArea.seats) {
            if (engine::GameObject* o = seat.turnMarker.Get()) o->SetActive(false);
            engine::Text* name = seat.name.Get();
            if (engine::GameObject* o = name ? name->gameObject()->Find("OpeningLine") : nullptr)
                o->SetActive(false);
        }
        if (engine::Text* t = tableArea.deckCountText.Get()) t->text = "48";
        if (engine::Text* t = tableArea.totalScoreText.Get()) t->text.clear();
        if (engine::Text* t = gameResultText.Get()) t->text.clear();
        rack.SetPairsButtonLabel("textList_19");
        if (engine::Text* t = tableArea.gameWarningText.Get()) t->color.a = 0.0f;
        if (engine::Image* bg = tableArea.parentOfWarnings.Get()) bg->color.a = 0.0f;
        if (engine::GameObject* marker = frame.onAnimationStartPosition.Get())
            marker->SetActive(true);
        if (engine::GameObject* pile = tableArea.thrownCardImgParent.Get()) {
            for (int i = pile->childCount() - 1; i >= 0; --i) engine::Destroy(pile->GetChild(i));
        }
    }
    if (engine::Image* cup = cupImg.Get()) cup->gameObject()->SetActive(false);
    if (engine::Text* t = coinGainedText.Get()) t->text.clear();
    HideScoreBoard();

    // 5. Canvas scale and the reference height.
    ReadCanvasScale();

    // 6. The X2 offer goes; the hand-end buttons back to their resting place.
    if (engine::GameObject* b = frame.rewardedVideoButton.Get()) b->SetActive(false);
    MoveHandEndButtons(false);
    for (const auto& b : {resumeButton, newGameButton, newHandButton}) {
        if (engine::GameObject* o = b.Get()) o->SetActive(false);
    }

    // 7. Deck transparent; the discard hint fades out.
    if (engine::GameObject* d = tableArea.deck.Get()) {
        if (auto* img = d->GetComponent<engine::Image>()) img->color.a = 0.0f;
        if (d->childCount() > 0) {
            engine::GameObject* top = d->GetChild(0);
            if (auto* img = top->GetComponent<engine::Image>()) img->color.a = 0.0f;
        }
    }
    if (engine::Text* t = tableArea.deckCountText.Get()) t->color.a = 0.0f;
    if (engine::Image* bg = tableArea.throwCardBG.Get()) engine::tween::Fade(bg, 0.0f, 0.25f);
    if (engine::Image* arrow = tableArea.throwCardArrow.Get())
        engine::tween::Fade(arrow, 0.0f, 0.25f);

    if (afterHandCleanUp) afterHandCleanUp();

    // 8. Sound setting, then the start animation (which starts the hand).
    options.SetAudioOnStartOfTheGame();
    if (playStartAnimation) playStartAnimation();
}

void MatchFlow::SetGameLenght() {
    engine::GameObject* pressed = engine::Input::Selected();
    if (pressed == nullptr) return;
    int n = 0;
    const std::string& name = pressed->name();
    auto [ptr, ec] = std::from_chars(name.data(), name.data() + name.size(), n);
    if (ec != std::errc() || ptr != name.data() + name.size()) return;
    // The match cannot be made shorter than the hands already begun.
    if (n < table.numOfPlayedGame) return;

    for (const auto& b : {buttonFor_1, buttonFor_3, buttonFor_5, buttonFor_7}) tint(b, false);
    table.finishNum = n;
    if (auto* img = pressed->GetComponent<engine::Image>()) {
        img->color = kSelectedOption;
    }
    if (n == 1) services->PreloadRewardedVideo();
    engine::Storage().SetInt(keys::GameLenght, n);
    SetGameTurnText();
}

void MatchFlow::SetGameFinishCount(int finishGameCount) {
    for (const auto& b : gamePointList) tint(b, false);
    engine::GameObject* pressed = engine::Input::Selected();
    engine::Image* img = pressed ? pressed->GetComponent<engine::Image>() : nullptr;
    bool isOptionButton = false;
    for (const auto& b : gamePointList) isOptionButton = isOptionButton || (img && b.Get() == img);
    if (isOptionButton) {
        img->color = kSelectedOption;
    } else {
        tint(gamePointList[0], true);
    }

    // The hand in progress keeps its minimum; the next hand starts with this one.
    tempMinTotalOpen = finishGameCount;
    table.tempMinTotalOpen = finishGameCount;
    WritePointsLabel(rack.rackReading.seriCount);
    engine::Storage().SetInt(keys::GameFinishCount, finishGameCount);
    tableArea.SetWarning(LocalizationManager::Localize("Minimum açma miktarı gelecek oyun") + " " +
               std::to_string(finishGameCount) + " " + LocalizationManager::Localize("olarak ayarlanacak!"));
}

void MatchFlow::SetKatlamali() {
    engine::Storage().SetString(keys::GameMode, "Katlamali");
    showMode(*this, true);
    gameMode = GameMode::Katlamali;
    table.isKatlamali = true;
}

void MatchFlow::SetKatlamasiz() {
    engine::Storage().SetString(keys::GameMode, "Katlamasiz");
    showMode(*this, false);
    gameMode = GameMode::Katlamasiz;
    table.isKatlamali = false;
}

void MatchFlow::SetDefaultGameLenght() {
    for (const auto& b : {buttonFor_1, buttonFor_3, buttonFor_5, buttonFor_7}) tint(b, false);
    engine::KeyValueStore& store = engine::Storage();
    int n = defaults::GameLenght;
    if (store.HasKey(keys::GameLenght)) {
        const std::optional<int> stored = storedInt(keys::GameLenght);
        // Lengths the per-hand tables cannot hold would break the scoring.
        if (stored && *stored >= lumora::kMinHandNumber && *stored <= lumora::kMaxHandNumber) {
            n = *stored;
            if (n % 2 == 0) {
                lumora::log::warning("stored GameLenght " + std::to_string(n) +
                                     " is not one of the offered lengths; playing it");
            }
        } else {
            lumora::log::warning("stored GameLenght is not a match length of 1 to 7 hands; using " +
                                 std::to_string(defaults::GameLenght));
            store.SetInt(keys::GameLenght, n);
        }
    } else {
        store.SetInt(keys::GameLenght, n);
    }
    table.finishNum = n;
    switch (n) {
        case 1: tint(buttonFor_1, true); break;
        case 3: tint(buttonFor_3, true); break;
        case 5: tint(buttonFor_5, true); break;
        case 7: tint(buttonFor_7, true); break;
        default: break;
    }
    SetGameTurnText();
}

void MatchFlow::SetDefaultGameFinishCount(int finishGameCount) {
    for (size_t i = 0; i < gamePointList.size(); ++i) {
        tint(gamePointList[i], kOpeningMinimums[i] == finishGameCount);
    }
    tempMinTotalOpen = finishGameCount;
    table.tempMinTotalOpen = finishGameCount;
    table.minTotalOpen = finishGameCount;
    WritePointsLabel(rack.rackReading.seriCount);
    engine::Storage().SetInt(keys::GameFinishCount, finishGameCount);
}

void MatchFlow::SetGameModeOnStartOfTheGame() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::GameMode)) {
        SetKatlamasiz();
        return;
    }
    const std::string mode = store.GetString(keys::GameMode);
    const bool katlamali = mode == "Katlamali";
    if (!katlamali && mode != "Katlamasiz") {
        lumora::log::warning("stored GameMode is neither Katlamali nor Katlamasiz; playing Katlamasiz");
    }
    showMode(*this, katlamali);
    gameMode = katlamali ? GameMode::Katlamali : GameMode::Katlamasiz;
    table.isKatlamali = katlamali;
}

void MatchFlow::FindTheGameMode() {
    engine::KeyValueStore& store = engine::Storage();
    if (!store.HasKey(keys::GameMode)) return;
    gameMode = store.GetString(keys::GameMode) == "Katlamali" ? GameMode::Katlamali
                                                             : GameMode::Katlamasiz;
}

void MatchFlow::SetGameTurnText() {
    if (engine::Text* t = gameTurnFadeInText.Get()) {
        t->text = std::to_string(table.numOfPlayedGame) + "/" +
                  std::to_string(table.finishNum);
    }
}

void MatchFlow::SendWarningOnStartOfTheGame() {
    const std::string mode = table.isKatlamali ? "oyun-Katlamalı Oyun" : "oyun-Katlamasız Oyun";
    tableArea.SetWarning(std::to_string(table.numOfPlayedGame) + ". " +
               LocalizationManager::Localize(mode));
}


void MatchFlow::UpdateCoins(int coin) {
    options.LoadMyPrefs();
    int stored = 0;
    auto [ptr, ec] =
        std::from_chars(options.totalCoinOfPlayer.data(),
                        options.totalCoinOfPlayer.data() + options.totalCoinOfPlayer.size(), stored);
    if (ec != std::errc()) stored = 0;
    options.newTotalCoin = lumora::scoring::addSaturated(stored, coin);
    options.SaveMyPrefs(std::to_string(options.newTotalCoin));
    if (engine::Text* t = options.coinText.Get()) t->text = std::to_string(options.newTotalCoin);
    services->ReportScore(options.newTotalCoin);
}

void MatchFlow::GiveGostergeCardToPlayer() {
    engine::GameObject* card = tableArea.dropCard.Get();
    engine::Text* target = tableArea.totalScoreText.Get();
    if (card == nullptr || target == nullptr) return;
    engine::tween::Rotate(card, 0.0f, 0.5f);
    engine::tween::Scale(card, 1.0f, 1.0f);
    engine::tween::Move(card, target->gameObject()->position(), 1.1f).OnComplete([] {
        lumora::log::info("Gösterge Kart verildi.");
    });
}

void MatchFlow::WritePointsLabel(int seriesTotal) {
    if (engine::Text* t = tableArea.totalScoreText.Get()) {
        t->text = lumora::learning::ToOpenLabel(seriesTotal, table.minTotalOpen);
    }
}

void MatchFlow::ChangeBotNamesOrShowThem() {
    if (AINameGenerator* names = tableArea.namePicker.Get()) {
        names->ChangeBotNames();
    } else {
        ShowBotNames();
    }
}

std::array<std::string, lumora::kPlayerCount - 1> MatchFlow::StoredBotNames() const {
    engine::KeyValueStore& store = engine::Storage();
    const char* nameKeys[] = {keys::Bot_1_Name, keys::Bot_2_Name, keys::Bot_3_Name};
    std::array<std::string, lumora::kPlayerCount - 1> names;
    for (int p = 1; p < lumora::kPlayerCount; ++p) {
        if (store.HasKey(nameKeys[p - 1])) names[static_cast<size_t>(p - 1)] = store.GetString(nameKeys[p - 1]);
    }
    return names;
}

void MatchFlow::ShowBotNames() {
    engine::KeyValueStore& store = engine::Storage();
    const char* nameKeys[] = {keys::Bot_1_Name, keys::Bot_2_Name, keys::Bot_3_Name};
    for (int p = 1; p < lumora::kPlayerCount; ++p) {
        if (store.HasKey(nameKeys[p - 1]))
            tableArea.SetBotNameLabel(p, store.GetString(nameKeys[p - 1]));
    }
}

void MatchFlow::ReadCanvasScale() {
    if (engine::GameObject* c = frame.canvas.Get()) {
        frame.scaleX = c->localScale().x;
        frame.scaleY = c->localScale().y;
    }
    if (engine::GameObject* ref = frame.referanceImg.Get())
        frame.heightOfReferanceImg = ref->size().y;
}
