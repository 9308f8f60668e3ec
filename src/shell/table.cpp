// The table scene built by code (there is no scene file): one function per area,
// each setting the GameManager fields that name its objects.
#include <cmath>
#include <string>
#include <vector>

#include "rules/Card.h"
#include "engine/Components.h"
#include "engine/Platform.h"
#include "engine/SoundSource.h"
#include "engine/Store.h"
#include "scene/LanguageControls.h"
#include "localization/LocalizationManager.h"
#include "localization/Varnel.h"
#include "settings/StoredKeys.h"
#include "scene/AllCardsHolder.h"
#include "scene/Art.h"
#include "scene/CardPictures.h"
#include "scene/EffectArt.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"
#include "shell/ShellScene.h"
#include "shell/TableScene.h"

namespace lumora::shell {

namespace L = lumora::layout;
using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

using L::kBadgeColour;
using L::kHighlight;
using L::kLabelColour;

void buildFelt(GameObject* canvas) {
    engine::Image* felt = MakeImage("Felt", canvas, {0, 0}, {L::kCanvasWidth, L::kCanvasHeight},
                                    Color::White(), kCanvasAnchor);
    felt->gameObject()->SetPivot({0, 0});
    felt->sprite = FeltPicture();
}

// A computer seat: its stack of cards with the count badge, and its name below.
void buildSeat(GameManager& gm, GameObject* canvas, int p) {
    const std::string id = "AI_" + std::to_string(p);
    GameObject* stack = MakeObject(id + "_Cards", canvas, L::kSeatPos[p],
                                   {L::kCardWidth, L::kCardHeight}, kCanvasAnchor);
    stack->SetActive(false);  // shown once a hand is dealt
    engine::Image* back = MakeImage("card_Img_" + id, stack, {0, 0},
                                    {L::kCardWidth, L::kCardHeight}, Color::White());
    back->sprite = BackPicture(p % 2);
    back->gameObject()->SetLocalScale(L::kSeatStackScale);
    if (p != 2) back->gameObject()->SetLocalRotation(90.0f);
    engine::Image* badge = MakeImage(id + "_Badge", stack, {0, 0}, {64, 48}, kBadgeColour);
    engine::Text* count = MakeText(id + "_CardCount", badge->gameObject(), {0, 0}, {64, 48}, "",
                                   30, kLabelColour);
    count->style = engine::FontStyle::Bold;
    engine::Text* name = MakeText(id + "_Name", canvas, L::kSeatPos[p] + L::kSeatNameOffset[p],
                                  L::kSeatNameSize, id, 30, kLabelColour, kCanvasAnchor);
    name->style = engine::FontStyle::Bold;
    // What the player opened with, over its name once it has (src/table/bot_moves.cpp).
    MakeLine("OpeningLine", name->gameObject(), L::kOpeningLineOffset, L::kOpeningLineSize,
             L::kOpeningLineFont, L::shell::kTitle, engine::TextAlign::MiddleCenter,
             engine::FontStyle::Bold)
        ->gameObject()
        ->SetActive(false);

    TableArea::Seat& seat = gm.tableArea.seats[static_cast<size_t>(p)];
    seat.cards = stack;
    seat.cardImage = back;
    seat.cardCount = count;
    seat.name = name;
}

void buildTableArea(GameManager& gm, GameObject* canvas) {
    GameObject* area = MakeObject("OpenedCards", canvas, L::kTableTopLeft, L::kTableSize,
                                  kCanvasAnchor);
    area->SetPivot({0, 1});
    gm.tableArea.openedCards = area;
    // The hand start works it out again.
    gm.tableArea.smallCardWidth = std::floor(L::kTableSize.x / 14.0f);
}

// Discard area (drop target and its highlight), the pile and its hit area.
void buildDiscardArea(GameManager& gm, GameObject* canvas) {
    GameObject* panel =
        MakeObject("ThrowCardPanel", canvas, L::kDiscardPos, L::kDiscardAreaSize, kCanvasAnchor);
    gm.tableArea.throwCardPanel = panel;
    engine::Image* bg =
        MakeImage("ThrowCardBG", canvas, L::kDiscardPos, L::kDiscardAreaSize, kHighlight,
                  kCanvasAnchor);
    bg->sprite = art::HighlightFrame(static_cast<int>(L::kDiscardAreaSize.x),
                                     static_cast<int>(L::kDiscardAreaSize.y));
    gm.tableArea.throwCardBG = bg;
    engine::Image* outline = MakeImage("DiscardOutline", panel, {0, 0},
                                       {L::kCardWidth * 0.7f, L::kCardHeight * 0.7f},
                                       Color{0, 0, 0, 0.18f});
    (void)outline;
    GameObject* pile =
        MakeObject("ThrownCards", canvas, L::kDiscardPos, {L::kCardWidth, L::kCardHeight},
                   kCanvasAnchor);
    gm.tableArea.thrownCardImgParent = pile;
    engine::Image* hit =
        MakeImage("PullCardFromThrownCards", canvas, L::kDiscardPos,
                  {L::kCardWidth * L::kDiscardScale * 1.4f, L::kCardHeight * L::kDiscardScale * 1.3f},
                  Color{1, 1, 1, 0}, kCanvasAnchor);
    hit->raycastTarget = true;  // the hand start and the turns switch it
    gm.tableArea.pullCardFromThrownCardsImg = hit;
}

// Closed deck: its picture, a child picture and the count text under that.
void buildDeck(GameManager& gm, GameObject* canvas) {
    engine::Image* deck =
        MakeImage("Deck", canvas, L::kDeckPos, {L::kCardWidth, L::kCardHeight}, Color::Clear(),
                  kCanvasAnchor);
    deck->sprite = BackPicture(1);
    deck->gameObject()->SetLocalScale(L::kDeckScale);
    deck->raycastTarget = true;
    engine::Image* inner = MakeImage("DeckTop", deck->gameObject(), {-4, 4},
                                     {L::kCardWidth, L::kCardHeight}, Color::Clear());
    inner->sprite = BackPicture(0);
    engine::Text* count = MakeText("DeckCount", inner->gameObject(), {0, 0}, {100, 60}, "48", 44,
                                   Color{0.157f, 0.157f, 0.157f, 0.0f});
    count->style = engine::FontStyle::Bold;
    engine::Image* plate = MakeImage("DeckCountPlate", inner->gameObject(), {0, 0}, {92, 60},
                                     Color{1, 1, 1, 0});
    auto* backing = plate->gameObject()->AddComponent<BackingPlate>();
    backing->line = count;
    backing->alpha = 0.85f;
    // The plate goes under the number.
    plate->gameObject()->SetSiblingIndex(0);
    gm.tableArea.deck = deck->gameObject();
    gm.tableArea.deckCountText = count;
}

// On the player's name label: while no name is stored, or an empty one, the label
// reads "Player" in the current language, following the language button (a blank
// plate would name nobody). A stored name is the player's own and is left alone.
class DefaultNameLabel : public engine::Component {
public:
    void Update() override {
        auto* label = gameObject()->GetComponent<engine::Text>();
        if (label == nullptr) return;
        if (!label->text.empty() && language_ == Varnel::Localization::Language) return;
        language_ = Varnel::Localization::Language;
        const engine::KeyValueStore& store = engine::Storage();
        if (label->text.empty() || !store.HasKey(lumora::settings::keys::PlayerName) ||
            store.GetString(lumora::settings::keys::PlayerName).empty())
            label->text = LocalizationManager::DefaultPlayerName();
    }

private:
    std::string language_ = Varnel::Localization::Language;
};

void buildPlayerLabels(GameManager& gm, GameObject* canvas) {
    engine::Text* points = MakeText("TotalScoreText", canvas, L::kPointsLabelPos, {280, 44}, "",
                                    32, kLabelColour, kCanvasAnchor);
    gm.tableArea.totalScoreText = points;
    engine::Text* counter = MakeText("GameTurnText", canvas, L::kHandCounterPos, {120, 60}, "",
                                     40, kLabelColour, kCanvasAnchor);
    counter->style = engine::FontStyle::Bold;
    counter->color.a = 0.0f;
    gm.match.gameTurnFadeInText = counter;
    GameObject* anchor =
        MakeObject("AnchorPanel", canvas, L::kRackAnchor, {L::kCardWidth, L::kCardHeight},
                   kCanvasAnchor);
    gm.frame.anchorPanel = anchor;
    // Its height is the unit of the rack arc's depth.
    gm.frame.referanceImg =
        MakeObject("ReferanceImg", canvas, {20, 20}, {10, L::kReferenceImageHeight}, kCanvasAnchor);
    // The scene's text, kept until a name is stored (CheckPlayerName).
    engine::Text* name = MakeText("playerNameText", canvas, L::kPlayerNamePos, {280, 50},
                                  LocalizationManager::DefaultPlayerName(), 34, kLabelColour,
                                  kCanvasAnchor);
    name->style = engine::FontStyle::Bold;
    // One line within the plate: a long name is drawn smaller, and cut with "…" if
    // even that is too wide, rather than running onto the points label below.
    name->wrap = false;
    name->overflow = engine::TextOverflow::Ellipsis;
    name->gameObject()->AddComponent<DefaultNameLabel>();
    gm.options.playerNameText = name;
}

void buildHintArrow(GameManager& gm, GameObject* canvas) {
    engine::Image* arrow = MakeImage("ThrowCardArrow", canvas, L::kThrowArrowFirst,
                                     {L::kArrowSize, L::kArrowSize},
                                     Color{1.0f, 0.9f, 0.3f, 0.0f}, kCanvasAnchor);
    arrow->sprite = art::IconSprite(art::Icon::Arrow);
    gm.tableArea.throwCardArrow = arrow;
}

void buildWarningLine(GameManager& gm, GameObject* canvas) {
    engine::Image* bg = MakeImage("ParentOfWarnings", canvas, L::kWarningPos, L::kWarningSize,
                                  Color{0, 0, 0, 0}, kCanvasAnchor);
    engine::Text* text = MakeText("GameWarningText", bg->gameObject(), {0, 0}, L::kWarningSize,
                                  "", 34, Color{1, 1, 1, 0});
    gm.tableArea.parentOfWarnings = bg;
    gm.tableArea.gameWarningText = text;
}

}  // namespace

GameManager* BuildTableScene(const TableSceneOptions& options) {
    AllCardsHolder::Create();
    GameObject* canvas = MakeObject("Canvas", nullptr, {0, 0},
                                    {L::kCanvasWidth, L::kCanvasHeight}, kCanvasAnchor);
    canvas->SetPivot({0, 0});
    GameManager* gm = canvas->AddComponent<GameManager>();
    gm->frame.canvas = canvas;
    gm->startup.startOnCreate = options.startFirstHand;
    // The language is chosen before any label is written.
    if (!LocalizationManager::instance) canvas->AddComponent<LocalizationManager>();
    gm->ConnectTexts(*LocalizationManager::instance);
    // The bots' names: drawn for a new match when the scene starts.
    gm->tableArea.AddBotNamePicker(canvas, false);

    buildFelt(canvas);
    for (int p = 1; p < kPlayerCount; ++p) buildSeat(*gm, canvas, p);
    buildTableArea(*gm, canvas);
    buildDiscardArea(*gm, canvas);
    buildDeck(*gm, canvas);
    buildPlayerLabels(*gm, canvas);
    buildHintArrow(*gm, canvas);
    buildWarningLine(*gm, canvas);
    // The table's sound sources: the draw and the lay-down of the bots' melds.
    gm->tableArea.flipCard_3 = GameObject::Create("FlipCard_3", canvas)
                                   ->AddComponent<SoundSource>(std::string(engine::sounds::Draw));
    gm->tableArea.openBotHandSound =
        GameObject::Create("OpenBotHandSound", canvas)
            ->AddComponent<SoundSource>(std::string(engine::sounds::LayDown));
    GameObject* ad = MakeObject("AdImage", canvas, L::kBannerPos, L::kBannerSize, kCanvasAnchor);
    gm->frame.adImageTransform = ad;
    // The ad button is the banner's place: invisible, and taking no press until
    // ShowAd runs with the banner up.
    engine::Image* adHit = ad->AddComponent<engine::Image>();
    adHit->color = Color{0, 0, 0, 0};
    adHit->raycastTarget = false;
    gm->frame.adButton = ad->AddComponent<engine::Button>();

    InterfaceLabels labels{};
    const auto handEndLabels = gm->match.BuildHandEnd(canvas);
    labels[7] = handEndLabels[0];
    labels[8] = handEndLabels[1];
    if (LocalizationManager* manager = LocalizationManager::instance) {
        manager->textList.assign(labels.begin(), labels.end());
    }

    // The rack's meld marks: a glowing frame tinted per meld, and the add-on mark on
    // a card that a table meld would take.
    gm->rack.setSprite = art::HighlightFrame(static_cast<int>(L::kCardWidth),
                                        static_cast<int>(L::kCardHeight));
    gm->rack.isleIconSprite = art::AddOnMark();

    // The rack arc is known before the rack's objects are placed on it.
    gm->match.ReadCanvasScale();
    gm->frame.show_startY = L::kRackAnchor.y;
    gm->rack.CreateElipsLine();
    gm->rack.GetYValuesOfCards();
    return gm;
}

GameManager* BuildGameScene(const TableSceneOptions& options) {
    GameManager* gm = BuildTableScene(options);
    ShellSceneOptions shell;
    shell.splash = options.splash;
    shell.animateOnStart = options.dealAnimation;
    BuildShellScene(*gm, shell);
    gm->rack.BuildRack();
    gm->hints.Build();
    gm->keys.Build();
    gm->panelKeys.Build(gm->frame.canvas.Get());
    // The rack's buttons are made after the fixed labels were handed over; they join
    // them so that choosing another language relabels them too (the pairs button has
    // its own two labels and is relabelled apart).
    if (LocalizationManager* manager = LocalizationManager::instance) {
        const std::pair<int, engine::Button*> rackButtons[] = {
            {17, gm->rack.openButton.Get()}, {18, gm->rack.seriDizButton.Get()}, {20, gm->rack.isleButton.Get()}};
        for (const auto& [index, button] : rackButtons) {
            engine::GameObject* face = button ? button->gameObject() : nullptr;
            engine::Text* label = face && face->childCount() > 0
                                      ? face->GetChild(0)->GetComponent<engine::Text>()
                                      : nullptr;
            if (label && index < static_cast<int>(manager->textList.size()))
                manager->textList[static_cast<size_t>(index)] = label;
        }
    }
    // The bots' display names, drawn at the start of every match.
    gm->tableArea.AddBotNamePicker(gm->frame.canvas.Get(), true);
    return gm;
}

}  // namespace lumora::shell
