#include "shell/ShellScene.h"

#include <cstdlib>
#include <string>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "localization/LanguageControls.h"
#include "localization/LocalizationManager.h"
#include "settings/PlayerName.h"
#include "settings/PreferenceControls.h"
#include "settings/StoredKeys.h"
#include "shell/Art.h"
#include "shell/EffectArt.h"
#include "shell/Effects.h"
#include "shell/GameManager.h"
#include "shell/Layout.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

namespace lumora::shell {
namespace {

// Where the shell's objects sit, in canvas units from the canvas centre (y up).
namespace layout {
constexpr Vec2 kDealStart{0, 40};  // the middle of the table, where the deal begins
constexpr Vec2 kPlayerDealTarget{0, -360};
constexpr Vec2 kSeatFallback[4] = {{-560, -330}, {800, 40}, {0, 440}, {-800, 40}};
constexpr Vec2 kTurnMarkerSize{272, 72};
constexpr Vec2 kRackHighlightPos{0, -400};
// As wide as the rack between the deck and the discard pile, so the deck and the
// pile are not tinted while a card is dragged on the rack.
constexpr Vec2 kRackHighlightSize{1290, 300};
// The table's top-right corner (the table's layout gives it in canvas coordinates).
constexpr Vec2 kOptionsButtonPos{lumora::layout::kOptionsButtonPos.x - engine::kCanvasWidth / 2,
                                 lumora::layout::kOptionsButtonPos.y - engine::kCanvasHeight / 2};
constexpr Vec2 kOptionsButtonSize{96, 96};
// Around the score board, which takes the middle of the table.
constexpr Vec2 kFireworkPlaces[6] = {{-700, 330}, {-760, 60},   {700, 330},
                                     {760, 60},   {-640, -250}, {640, -250}};
constexpr Vec2 kLogoPos{0, 70};
constexpr Vec2 kLogoTitlePos{0, -190};

// The options pop-up's content, from its centre.
constexpr Vec2 kContentSize{1240, 900};
constexpr float kFirstChoiceX = -250;
constexpr Vec2 kChoiceSize{150, 78};
// Row captions, right-aligned in the column between the panel's frame and the
// first choice, so a long caption shrinks rather than crossing the frame.
constexpr float kCaptionLeft = -kContentSize.x / 2 + 50;
constexpr float kCaptionRight = kFirstChoiceX - kChoiceSize.x / 2 - 40;
// A button's label keeps clear of the button's rounded edge.
constexpr Vec2 kButtonLabelInset{28, 8};
constexpr float kChoiceGap = 175;
constexpr Vec2 kWideChoiceSize{330, 78};
constexpr float kWideChoiceGap = 360;
constexpr float kRowCoins = 360;
constexpr float kRowLength = 265;
constexpr float kRowMinimum = 170;
constexpr float kRowMode = 75;
constexpr float kRowSound = -20;
constexpr float kRowHand = -115;
constexpr float kRowName = -210;
constexpr float kRowSpeed = -295;
constexpr float kRowWarning = -345;
constexpr float kRowResume = -395;
constexpr Vec2 kLanguagePos{520, 360};
constexpr Vec2 kFieldSize{560, 72};
constexpr Vec2 kSliderSize{520, 26};
constexpr Vec2 kSliderHandleSize{36, 56};
constexpr Vec2 kResumeSize{360, 80};
constexpr float kPanelSlide = 1200;  // content starts below the screen and leaves above
constexpr float kPanelTime = 0.45f;
constexpr float kShadowAlpha = 170;
}  // namespace layout

namespace colours {
constexpr Color kSplash{0.03f, 0.07f, 0.05f, 1};
constexpr Color kTitle{1.0f, 0.87f, 0.55f, 1};
constexpr Color kControl{1, 1, 1, 1};  // tinted by the option setters
constexpr Color kControlText{0.1f, 0.1f, 0.1f, 1};
constexpr Color kCaption{0.95f, 0.93f, 0.86f, 1};
constexpr Color kMark{1.0f, 0.82f, 0.3f, 1};
constexpr Color kSliderTrack{0.3f, 0.3f, 0.3f, 1};
constexpr Color kSliderFill{0.95f, 0.75f, 0.2f, 1};
constexpr Color kWarning{1.0f, 0.85f, 0.45f, 1};
constexpr Color kHighlight{1.0f, 0.9f, 0.55f, 0.10f};
constexpr Color kTurnMarker{1, 1, 1, 1};
constexpr Color kDealSpot{1.0f, 0.95f, 0.8f, 0.35f};
constexpr Color kOptionsButton{0.2f, 0.45f, 0.3f, 1};
}  // namespace colours

GameObject* box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(size);
    o->SetLocalPosition(pos);
    return o;
}

Image* image(GameObject* o, Color colour, bool receivesPointer) {
    auto* img = o->AddComponent<Image>();
    img->color = colour;
    img->raycastTarget = receivesPointer;
    return img;
}

Text* text(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, int fontSize,
           Color colour, engine::TextAlign align = engine::TextAlign::MiddleCenter) {
    auto* t = box(name, parent, pos, size)->AddComponent<Text>();
    t->fontSize = fontSize;
    t->color = colour;
    t->alignment = align;
    t->wrap = false;
    return t;
}

// A button whose action runs on the live controller only.
template <typename Action>
GameObject* button(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                   GameManager& gm, Action action) {
    GameObject* b = box(name, parent, pos, size);
    image(b, colours::kControl, true)->sprite =
        art::Button(static_cast<int>(size.x), static_cast<int>(size.y));
    engine::Handle<GameManager> owner(&gm);
    b->AddComponent<engine::Button>()->onClick = [owner, action] {
        if (GameManager* g = owner.Get()) action(*g);
    };
    return b;
}

// The selection frame over a choice: shown opaque when chosen, clear otherwise.
Image* selectionMark(GameObject* choice) {
    const Vec2 size = choice->size() + Vec2{24, 24};
    GameObject* mark = box("Selected", choice, {0, 0}, size);
    mark->SetSiblingIndex(0);
    auto* img = image(mark, colours::kMark, false);
    img->sprite = art::HighlightFrame(static_cast<int>(size.x), static_cast<int>(size.y));
    img->color.a = 0;
    return img;
}

// Shows the table's warning line inside the pop-up while it is open: the backdrop
// covers the table's own line, and option changes answer there ("next hand").
class PanelWarningLine : public engine::Component {
public:
    engine::Handle<Text> line;
    void LateUpdate() override {
        Text* mine = line.Get();
        GameManager* gm = GameManager::instance;
        if (!mine || !gm) return;
        const Text* table = gm->gameWarningText.Get();
        if (!table) {
            mine->color.a = 0;
            return;
        }
        if (mine->text != table->text) mine->text = table->text;
        mine->color.a = table->color.a;
    }
};

void buildSplash(GameManager& gm, GameObject* canvas) {
    (void)gm;
    GameObject* splash =
        box("Splash", canvas, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    image(splash, colours::kSplash, true);  // takes the pointer while it shows
    GameObject* logo = box("Logo", splash, layout::kLogoPos, {360, 360});
    auto* logoImage = image(logo, Color::White(), false);
    Text* title = text("Title", splash, layout::kLogoTitlePos, {900, 140}, 110, colours::kTitle);
    title->text = "Lumora";
    title->style = engine::FontStyle::Bold;
    auto* animator = splash->AddComponent<LogoAnimator>();
    animator->animationSprites = LogoFrames();
    animator->childImage = logoImage;
    animator->title = title;
    animator->splashSound = std::string(engine::sounds::Chime);
}

void buildDealMarkers(GameManager& gm, GameObject* canvas) {
    GameObject* spot = box("OnAnimationStartPosition", canvas, layout::kDealStart, {260, 260});
    image(spot, colours::kDealSpot, false)->sprite = SoftSpot(128);
    gm.onAnimationStartPosition = spot;
    GameObject* start = box("OnStartAnimationPosition", canvas, layout::kDealStart, {1, 1});
    gm.onStartAnimationPosition = start;
    if (gm.positionOfLineHighlights.empty()) {
        gm.positionOfLineHighlights.emplace_back(
            box("PlayerDealTarget", canvas, layout::kPlayerDealTarget, {1, 1}));
    }
    if (!gm.backSprite_0) gm.backSprite_0 = PlainCardBack(0);
    if (!gm.backSprite_1) gm.backSprite_1 = PlainCardBack(1);
}

void buildTurnMarkers(GameManager& gm, GameObject* canvas) {
    const auto frames = TurnMarkerFrames();
    const char* names[4] = {"turn_Animation_Player", "turn_Animation_AI_1", "turn_Animation_AI_2",
                            "turn_Animation_AI_3"};
    for (int p = 0; p < 4; ++p) {
        GameObject* marker =
            box(names[p], canvas, layout::kSeatFallback[p], layout::kTurnMarkerSize);
        TableArea::Seat& seat = gm.tableArea.seats[static_cast<size_t>(p)];
        const Text* label = p == 0 ? gm.playerNameText.Get() : seat.name.Get();
        if (label) {
            // Behind the seat's name, wherever the table put it.
            GameObject* l = label->gameObject();
            if (l->parent() == canvas) marker->SetSiblingIndex(l->GetSiblingIndex());
            marker->SetPosition(l->position());
        }
        auto* img = image(marker, colours::kTurnMarker, false);
        img->sprite = frames.front();
        auto* glow = marker->AddComponent<SpriteAnimator>();
        glow->animationSprites = frames;
        glow->childImage = img;
        marker->SetActive(false);
        seat.turnMarker = marker;
    }
}

void buildFireworks(GameManager& gm, GameObject* canvas) {
    GameObject* holder = box("FireworksSpawner", canvas, {0, 0}, {1, 1});
    auto* spawner = holder->AddComponent<FireworksSpawner>();
    spawner->parentForFireworks = canvas;
    GameObject* tmpl = box("FireworksTemplate", holder, {0, 0}, {1, 1});
    tmpl->SetActive(false);
    const auto frames = FireworkFrames();
    const Vec2 offsets[3] = {{0, 0}, {-150, 90}, {160, 60}};
    const float scales[3] = {1.0f, 0.7f, 0.8f};
    for (int c = 0; c < 3; ++c) {
        GameObject* part = box("Burst_" + std::to_string(c), tmpl, offsets[c], {220, 220});
        part->SetLocalScale(scales[c]);
        auto* img = image(part, Color::White(), false);
        auto* fw = part->AddComponent<Fireworks>();
        fw->animationSprites = frames;
        fw->childImage = img;
        fw->i = c * 4;  // the three bursts of one firework go off one after another
    }
    spawner->fireworksTemplate = tmpl;
    for (int k = 0; k < 6; ++k) {
        spawner->fireworksTransformListHolder.emplace_back(
            box("FireworksPlace_" + std::to_string(k), holder, layout::kFireworkPlaces[k], {1, 1}));
    }
    spawner->fireWorksColorsHolder = FireworkColors();
    spawner->timeForInstantiate = 0.6f;
    spawner->Reset();
    gm.fireworksSpawner = spawner;
}

void buildRackHighlight(GameManager& gm, GameObject* canvas) {
    if (gm.layerHighLight) return;  // the rack brought its own
    GameObject* layer =
        box("layerHighLight", canvas, layout::kRackHighlightPos, layout::kRackHighlightSize);
    image(layer, colours::kHighlight, false);
    layer->SetActive(false);
    gm.layerHighLight = layer;
}

void labelAt(InterfaceLabels& labels, int index, Text* t) {
    if (index >= 0 && index < kInterfaceLabelCount) labels[static_cast<size_t>(index)] = t;
}

Text* caption(GameObject* content, float row, InterfaceLabels& labels, int labelIndex,
              const char* name) {
    Text* t = text(name, content, {(layout::kCaptionLeft + layout::kCaptionRight) / 2, row},
                   {layout::kCaptionRight - layout::kCaptionLeft, 70}, 34, colours::kCaption,
                   engine::TextAlign::MiddleRight);
    labelAt(labels, labelIndex, t);
    return t;
}

Text* buttonLabel(GameObject* b, const std::string& textValue, int fontSize = 34) {
    Text* t = text("Text", b, {0, 0}, b->size() - layout::kButtonLabelInset, fontSize,
                   colours::kControlText);
    t->text = textValue;
    return t;
}

}  // namespace

GameObject* BuildOptionsPanel(GameManager& gm, GameObject* canvas, InterfaceLabels& labels) {
    GameObject* popUp =
        box("PopUpPanel", canvas, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    image(popUp, {0, 0, 0, 0}, true);  // the backdrop; it also keeps clicks off the table
    GameObject* content = box("Content", popUp, {0, -layout::kPanelSlide}, layout::kContentSize);
    image(content, Color::White(), true)->sprite = art::Panel(
        static_cast<int>(layout::kContentSize.x), static_cast<int>(layout::kContentSize.y));

    auto* animator = popUp->AddComponent<PanelAnimator>();
    animator->child = content;
    animator->firstPos = {0, -layout::kPanelSlide};
    animator->referancePos = {0, 0};
    animator->sendDownPosition = {0, layout::kPanelSlide};
    animator->panelAnimationTime = layout::kPanelTime;
    animator->shadowOpenAlpha = layout::kShadowAlpha;

    // Cumulative points.
    GameObject* trophy = box("CoinIcon", content, {-90, layout::kRowCoins}, {72, 72});
    image(trophy, colours::kTitle, false)->sprite = art::IconSprite(art::Icon::Trophy);
    // Left-aligned just right of the trophy.
    Text* coins = text("coinText", content, {100, layout::kRowCoins}, {260, 80}, 46,
                       colours::kTitle, engine::TextAlign::MiddleLeft);
    coins->style = engine::FontStyle::Bold;
    coins->text = std::to_string(gm.newTotalCoin);
    gm.coinText = coins;

    // Match length: the pressed button's name is its number.
    caption(content, layout::kRowLength, labels, 13, "LengthCaption");
    const int lengths[4] = {1, 3, 5, 7};
    for (int k = 0; k < 4; ++k) {
        GameObject* b = button(std::to_string(lengths[k]), content,
                               {layout::kFirstChoiceX + layout::kChoiceGap * k, layout::kRowLength},
                               layout::kChoiceSize, gm, [](GameManager& g) { g.SetGameLenght(); });
        buttonLabel(b, std::to_string(lengths[k]));
        Image* img = b->GetComponent<Image>();
        switch (lengths[k]) {
            case 1:
                gm.buttonFor_1 = img;
                break;
            case 3:
                gm.buttonFor_3 = img;
                break;
            case 5:
                gm.buttonFor_5 = img;
                break;
            default:
                gm.buttonFor_7 = img;
                break;
        }
    }

    // Opening minimum: each button passes its number.
    caption(content, layout::kRowMinimum, labels, 12, "MinimumCaption");
    const int minimums[4] = {51, 71, 81, 101};
    for (int k = 0; k < 4; ++k) {
        const int value = minimums[k];
        GameObject* b = button(
            "Minimum_" + std::to_string(value), content,
            {layout::kFirstChoiceX + layout::kChoiceGap * k, layout::kRowMinimum},
            layout::kChoiceSize, gm, [value](GameManager& g) { g.SetGameFinishCount(value); });
        buttonLabel(b, std::to_string(value));
        gm.gamePointList[static_cast<size_t>(k)] = b->GetComponent<Image>();
    }

    // Mode: the selection frame of the chosen one is opaque.
    const float wideX0 =
        layout::kFirstChoiceX + layout::kWideChoiceSize.x / 2 - layout::kChoiceSize.x / 2;
    GameObject* doubling =
        button("Katlamali", content, {wideX0, layout::kRowMode}, layout::kWideChoiceSize, gm,
               [](GameManager& g) { g.SetKatlamali(); });
    labelAt(labels, 10, buttonLabel(doubling, "", 30));
    gm.katlamaliGO = selectionMark(doubling);
    GameObject* plain =
        button("Katlamasiz", content, {wideX0 + layout::kWideChoiceGap, layout::kRowMode},
               layout::kWideChoiceSize, gm, [](GameManager& g) { g.SetKatlamasiz(); });
    labelAt(labels, 11, buttonLabel(plain, "", 30));
    gm.katlamasizGO = selectionMark(plain);

    // Sound: the frame shows which one is on.
    GameObject* soundOn =
        button("SoundOn", content, {wideX0, layout::kRowSound}, layout::kWideChoiceSize, gm,
               [](GameManager& g) { g.OpenSound(); });
    labelAt(labels, 14, buttonLabel(soundOn, "", 30));
    gm.audioOpenGO = selectionMark(soundOn);
    GameObject* soundOff =
        button("SoundOff", content, {wideX0 + layout::kWideChoiceGap, layout::kRowSound},
               layout::kWideChoiceSize, gm, [](GameManager& g) { g.CloseSound(); });
    labelAt(labels, 15, buttonLabel(soundOff, "", 30));
    gm.audioClosedGO = selectionMark(soundOff);

    // Rack for the right or the left hand: the one not in use is dimmed.
    GameObject* right =
        button("RightHanded", content, {wideX0, layout::kRowHand}, layout::kWideChoiceSize, gm,
               [](GameManager& g) { g.SetRightHanded(); });
    labelAt(labels, 2, buttonLabel(right, "", 30));
    gm.rightHandedImg = right->GetComponent<Image>();
    GameObject* left =
        button("LeftHanded", content, {wideX0 + layout::kWideChoiceGap, layout::kRowHand},
               layout::kWideChoiceSize, gm, [](GameManager& g) { g.SetLeftHanded(); });
    labelAt(labels, 3, buttonLabel(left, "", 30));
    gm.leftHandedImg = left->GetComponent<Image>();

    // Player name: stored when the field is confirmed or loses focus.
    const float fieldX =
        layout::kFirstChoiceX - layout::kChoiceSize.x / 2 + layout::kFieldSize.x / 2;
    GameObject* field = box("inputField", content, {fieldX, layout::kRowName}, layout::kFieldSize);
    image(field, colours::kControl, true);
    auto* input = field->AddComponent<engine::InputField>();
    // Select-all shows as a highlight behind the text.
    GameObject* selection = box("Selection", field, {0, 0}, layout::kFieldSize - Vec2{16, 16});
    image(selection, {0.55f, 0.75f, 1.0f, 0.55f}, false);
    selection->SetActive(false);
    input->selectionMark = selection;
    // A name longer than the box shows its end, where the typing is, at full size.
    Text* typed = text("Text", field, {10, 0}, layout::kFieldSize - Vec2{30, 0}, 32,
                       colours::kControlText, engine::TextAlign::MiddleLeft);
    typed->shrinkToFit = false;
    typed->overflow = engine::TextOverflow::KeepEnd;
    input->textComponent = typed;
    Text* hint = text("Placeholder", field, {10, 0}, layout::kFieldSize - Vec2{30, 0}, 30,
                      {0.45f, 0.45f, 0.45f, 1}, engine::TextAlign::MiddleLeft);
    labelAt(labels, 1, hint);
    lumora::settings::WireNameField(*input, hint, gm);
    engine::Handle<GameManager> owner(&gm);

    // Game speed.
    caption(content, layout::kRowSpeed, labels, 21, "SpeedCaption");
    const float sliderX =
        layout::kFirstChoiceX - layout::kChoiceSize.x / 2 + layout::kSliderSize.x / 2;
    GameObject* sliderObj =
        box("gameSpeedSlider", content, {sliderX, layout::kRowSpeed}, layout::kSliderSize);
    image(sliderObj, colours::kSliderTrack, true);
    // The bar is thinner than the knob: a press anywhere in the knob's height along
    // the bar, or on the knob standing out past either end, reaches the slider.
    GameObject* hitArea =
        box("HitArea", sliderObj, {0, 0},
            {layout::kSliderSize.x + layout::kSliderHandleSize.x, layout::kSliderHandleSize.y});
    image(hitArea, Color{0, 0, 0, 0}, true);
    GameObject* fill = box("Fill", sliderObj, {0, 0}, layout::kSliderSize);
    image(fill, colours::kSliderFill, false);
    GameObject* handle = box("Handle", sliderObj, {0, 0}, layout::kSliderHandleSize);
    image(handle, colours::kCaption, true);
    auto* slider = sliderObj->AddComponent<engine::Slider>();
    slider->minValue = 0.0f;
    slider->maxValue = 1.0f;
    slider->fill = fill;
    slider->handle = handle;
    slider->UpdateVisuals();
    slider->onValueChanged = [owner](float) {
        if (GameManager* g = owner.Get()) g->SetGameSpeed();
    };
    gm.gameSpeedSlider = slider;

    // The table's warning line, repeated where the player is looking.
    Text* warning =
        text("PanelWarning", content, {0, layout::kRowWarning}, {1180, 50}, 28, colours::kWarning);
    warning->color.a = 0;
    content->AddComponent<PanelWarningLine>()->line = warning;

    // Language: cycles through the five; the manager is made here when the scene has none.
    GameObject* languageParent = content;
    if (!LocalizationManager::instance) {
        lumora::BuildLanguageControls(languageParent);
    } else {
        // A second manager is not wanted: a plain button that cycles the existing one.
        GameObject* b = box("LanguageButton", content, {0, 0}, {96, 64});
        auto* selector = image(b, Color::White(), true);
        LocalizationManager* m = LocalizationManager::instance;
        if (m->languageSprites.empty()) m->languageSprites = lumora::MakeLanguageSprites();
        m->languageSelector = selector;
        engine::Handle<LocalizationManager> manager(LocalizationManager::instance);
        b->AddComponent<engine::Button>()->onClick = [manager] {
            if (LocalizationManager* m = manager.Get()) m->SelectLanguage();
        };
    }
    if (GameObject* languageButton = content->Find("LanguageButton")) {
        languageButton->SetLocalPosition(layout::kLanguagePos);
        languageButton->SetSize({120, 80});
    }

    // Resume: closes the pop-up as the back key does.
    engine::Handle<PanelAnimator> panel(animator);
    GameObject* resume =
        box("resumeOptions", content, {0, layout::kRowResume}, layout::kResumeSize);
    image(resume, colours::kMark, true);
    resume->AddComponent<engine::Button>()->onClick = [panel] {
        if (PanelAnimator* p = panel.Get()) p->SendItDown();
    };
    labelAt(labels, 6, buttonLabel(resume, "", 36));

    popUp->SetActive(false);
    gm.popUpPanel = popUp;
    return popUp;
}

void OpenOptionsPanel(GameManager& gm) {
    GameObject* popUp = gm.popUpPanel.Get();
    if (!popUp) return;
    if (auto* panel = popUp->GetComponent<PanelAnimator>(); panel && panel->closing()) return;
    if (engine::Text* coins = gm.coinText.Get()) coins->text = std::to_string(gm.newTotalCoin);
    // The name field starts from the stored name, so confirming it unchanged keeps it.
    engine::KeyValueStore& store = engine::Storage();
    if (engine::InputField* field = gm.inputField.Get(); field && store.HasKey(lumora::settings::keys::PlayerName))
        field->SetText(
            lumora::settings::LimitPlayerName(store.GetString(lumora::settings::keys::PlayerName)));
    // A match cannot be made shorter than the hands already begun: those lengths are
    // shown greyed out and take no press, rather than ignoring it.
    const engine::Handle<Image> lengths[4] = {gm.buttonFor_1, gm.buttonFor_3, gm.buttonFor_5,
                                              gm.buttonFor_7};
    for (const auto& length : lengths) {
        Image* img = length.Get();
        if (!img) continue;
        GameObject* b = img->gameObject();
        const bool allowed = std::atoi(b->name().c_str()) >= GameManager::liveTable().numOfPlayedGame;
        if (auto* button = b->GetComponent<engine::Button>()) button->interactable = allowed;
        if (GameObject* label = b->Find("Text")) {
            if (auto* t = label->GetComponent<Text>()) t->color.a = allowed ? 1.0f : 0.35f;
        }
    }
    popUp->SetActive(true);
    popUp->SetAsLastSibling();
}

void BuildShellScene(GameManager& gm, const ShellSceneOptions& options) {
    GameObject* canvas = gm.canvas.Get();
    if (!canvas) {
        canvas = engine::Engine::Current().Root();
        gm.canvas = canvas;
    }
    gm.animateOnStart = options.animateOnStart;
    InterfaceLabels labels;
    buildDealMarkers(gm, canvas);
    buildRackHighlight(gm, canvas);
    buildTurnMarkers(gm, canvas);
    buildFireworks(gm, canvas);

    // The table's button that opens the options.
    GameObject* openOptions =
        button("OptionsButton", canvas, layout::kOptionsButtonPos, layout::kOptionsButtonSize, gm,
               [](GameManager& g) { OpenOptionsPanel(g); });
    openOptions->GetComponent<Image>()->color = colours::kOptionsButton;
    GameObject* icon = box("Icon", openOptions, {0, 0}, {64, 64});
    image(icon, Color::White(), false)->sprite = art::IconSprite(art::Icon::Options);
    BuildOptionsPanel(gm, canvas, labels);

    if (options.splash) buildSplash(gm, canvas);

    // The fixed labels made here join those the table gave the manager; a label
    // nobody shows yet is kept hidden, so relabelling never stops at a gap.
    if (LocalizationManager* manager = LocalizationManager::instance) {
        std::vector<engine::Handle<Text>> list = manager->textList;
        list.resize(kInterfaceLabelCount);
        for (int i = 0; i < kInterfaceLabelCount; ++i) {
            if (labels[static_cast<size_t>(i)])
                list[static_cast<size_t>(i)] = labels[static_cast<size_t>(i)];
        }
        GameObject* spare = box("SpareLabels", canvas, {0, 0}, {1, 1});
        spare->SetActive(false);
        lumora::AssignInterfaceLabels(*manager, std::move(list), spare);
    }
}

}  // namespace lumora::shell
