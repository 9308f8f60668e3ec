/*
 * Builds the objects around the card table in code and stores them in the manager's parts, which
 * use them from then on. BuildShellScene settles the canvas first, then makes the markers, the
 * fireworks, the options button with its pop-up and, if asked, the splash. The builders of the
 * pop-up collect the texts that change with the language by index, and the last step merges them
 * into the localization manager's list. The pop-up is built once and stays hidden;
 * OpenOptionsPanel refreshes its changeable contents before each showing.
 */
#include "shell/ShellScene.h"
#include "shell/LookControls.h"

#include <cstdlib>
#include <string>

#include "engine/Components.h"
#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "scene/LanguageControls.h"
#include "localization/LocalizationManager.h"
#include "settings/PlayerName.h"
#include "scene/PreferenceControls.h"
#include "settings/StoredKeys.h"
#include "scene/Art.h"
#include "scene/EffectArt.h"
#include "scene/Effects.h"
#include "shell/GameManager.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;

namespace lumora::shell {
namespace {

namespace L = lumora::layout;
namespace options = lumora::layout::options;

constexpr float kPanelTime = 0.45f;  // the options pop-up's slide in or out

// Shows the table's warning line inside the pop-up while it is open: the backdrop
// covers the table's own line, and option changes answer there ("next hand").
class PanelWarningLine : public engine::Component {
public:
    // Both are handles because the text and the manager may go before this component does; the
    // update then does nothing.
    engine::Handle<Text> line;
    engine::Handle<GameManager> controller;  // whose table's line it repeats
    void LateUpdate() override {
        Text* mine = line.Get();
        GameManager* gm = controller.Get();
        if (!mine || !gm) return;
        const Text* table = gm->tableArea.gameWarningText.Get();
        if (!table) {
            // With no table line left to repeat, the last text must not stay on show.
            mine->color.a = 0;
            return;
        }
        // The text is written only when it differs, but the alpha is copied each time, so the line
        // fades in step with the table's: 0.4 there is 0.4 here.
        if (mine->text != table->text) mine->text = table->text;
        mine->color.a = table->color.a;
    }
};

// Covers the whole canvas with the logo and title, then hands the finished animator to the startup
// part.
void buildSplash(GameManager& gm, GameObject* canvas) {
    GameObject* splash =
        MakeObject("Splash", canvas, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    AddImage(splash, L::shell::kSplash, true);  // takes the pointer while it shows
    GameObject* logo = MakeObject("Logo", splash, L::shell::kLogoPos, {360, 360});
    auto* logoImage = AddImage(logo, Color::White(), false);
    Text* title =
        MakeLine("Title", splash, L::shell::kLogoTitlePos, {900, 140}, 110, L::shell::kTitle);
    title->text = "Lumora";
    title->style = engine::FontStyle::Bold;
    auto* animator = splash->AddComponent<LogoAnimator>();
    // The logo image has no sprite of its own; the animator is given the frames and the image
    // together.
    animator->animationSprites = LogoFrames();
    animator->childImage = logoImage;
    animator->title = title;
    animator->splashSound = std::string(engine::sounds::Chime);
    gm.startup.AttachSplash(*animator);
}

// Makes two objects at the same deal start, a visible soft spot of 260 by 260 and a bare 1 by 1
// point, and fills in whatever the rack and startup parts still lack.
void buildDealMarkers(GameManager& gm, GameObject* canvas) {
    GameObject* spot =
        MakeObject("OnAnimationStartPosition", canvas, L::shell::kDealStart, {260, 260});
    AddImage(spot, L::shell::kDealSpot, false)->sprite = SoftSpot(128);
    gm.frame.onAnimationStartPosition = spot;
    GameObject* start =
        MakeObject("OnStartAnimationPosition", canvas, L::shell::kDealStart, {1, 1});
    gm.frame.onStartAnimationPosition = start;
    // Targets the rack already has are kept; this fallback only makes sure the list holds at least
    // one.
    if (gm.rack.positionOfLineHighlights.empty()) {
        gm.rack.positionOfLineHighlights.emplace_back(
            MakeObject("PlayerDealTarget", canvas, L::shell::kPlayerDealTarget, {1, 1}));
    }
    // Each back is tested by itself, so a sprite set earlier survives even when the other is
    // missing.
    if (!gm.startup.backSprite_0) gm.startup.backSprite_0 = PlainCardBack(0);
    if (!gm.startup.backSprite_1) gm.startup.backSprite_1 = PlainCardBack(1);
}

// Needs the table's name labels to exist already, because each marker takes its place from one; a
// seat without a label keeps its fallback position.
void buildTurnMarkers(GameManager& gm, GameObject* canvas) {
    const auto frames = TurnMarkerFrames();
    const char* names[4] = {"turn_Animation_Player", "turn_Animation_AI_1", "turn_Animation_AI_2",
                            "turn_Animation_AI_3"};
    for (int p = 0; p < 4; ++p) {
        GameObject* marker =
            MakeObject(names[p], canvas, L::shell::kSeatFallback[p], L::shell::kTurnMarkerSize);
        TableArea::Seat& seat = gm.tableArea.seats[static_cast<size_t>(p)];
        // Seat 0 is the player, whose name text belongs to the options part; the other three take
        // theirs from the seat.
        const Text* label = p == 0 ? gm.options.playerNameText.Get() : seat.name.Get();
        if (label) {
            // Behind the seat's name, wherever the table put it.
            GameObject* l = label->gameObject();
            // An index counts within one parent, so it is used only when both are children of the
            // canvas. With the label at 3, the marker takes 3 and the label moves to 4, drawn
            // after it.
            if (l->parent() == canvas) marker->SetSiblingIndex(l->GetSiblingIndex());
            // Not the local position, so a label under some other parent still gives the right
            // spot.
            marker->SetPosition(l->position());
        }
        auto* img = AddImage(marker, L::shell::kTurnMarker, false);
        // The frame list must not be empty, as front() on an empty one is undefined.
        img->sprite = frames.front();
        auto* glow = marker->AddComponent<SpriteAnimator>();
        glow->animationSprites = frames;
        glow->childImage = img;
        marker->SetActive(false);
        seat.turnMarker = marker;
    }
}

// Builds a hidden template of three bursts, six places for it and the colours, and gives them to
// the spawner.
void buildFireworks(GameManager& gm, GameObject* canvas) {
    GameObject* holder = MakeObject("FireworksSpawner", canvas, {0, 0}, {1, 1});
    auto* spawner = holder->AddComponent<FireworksSpawner>();
    spawner->parentForFireworks = canvas;
    // The frame part lives inside the manager, so the manager is passed along with the pointer to
    // its member.
    spawner->frame = {&gm, &gm.frame};
    GameObject* tmpl = MakeObject("FireworksTemplate", holder, {0, 0}, {1, 1});
    // The template stays inactive, so the pattern itself never shows under the holder.
    tmpl->SetActive(false);
    const auto frames = FireworkFrames();
    const Vec2 offsets[3] = {{0, 0}, {-150, 90}, {160, 60}};
    const float scales[3] = {1.0f, 0.7f, 0.8f};
    for (int c = 0; c < 3; ++c) {
        GameObject* part = MakeObject("Burst_" + std::to_string(c), tmpl, offsets[c], {220, 220});
        // Of the 220 size this leaves 220, 154 and 176, so the side bursts look smaller than the
        // middle one.
        part->SetLocalScale(scales[c]);
        auto* img = AddImage(part, Color::White(), false);
        auto* fw = part->AddComponent<Fireworks>();
        fw->animationSprites = frames;
        fw->childImage = img;
        fw->i = c * 4;  // the three bursts of one firework go off one after another
    }
    spawner->fireworksTemplate = tmpl;
    // kFireworkPlaces must have at least as many entries as this loop has steps.
    for (int k = 0; k < 6; ++k) {
        spawner->fireworksTransformListHolder.emplace_back(MakeObject(
            "FireworksPlace_" + std::to_string(k), holder, L::shell::kFireworkPlaces[k], {1, 1}));
    }
    spawner->fireWorksColorsHolder = FireworkColors();
    spawner->timeForInstantiate = 0.6f;
    // Comes after the template, places, colours and interval are set, so that it starts from a
    // complete spawner.
    spawner->Reset();
    gm.frame.fireworksSpawner = spawner;
}

void buildRackHighlight(GameManager& gm, GameObject* canvas) {
    if (gm.rack.layerHighLight) return;  // the rack brought its own
    GameObject* layer = MakeObject("layerHighLight", canvas, L::shell::kRackHighlightPos,
                                   L::shell::kRackHighlightSize);
    AddImage(layer, L::shell::kHighlight, false);
    layer->SetActive(false);
    gm.rack.layerHighLight = layer;
}

// An index outside 0 to kInterfaceLabelCount - 1 is dropped instead of writing past the array. A
// null text may be stored, and the merge in BuildShellScene skips it.
void labelAt(InterfaceLabels& labels, int index, Text* t) {
    if (index >= 0 && index < kInterfaceLabelCount) labels[static_cast<size_t>(index)] = t;
}

}  // namespace

// Builds the pop-up row by row, stores the controls in the manager's parts and the translatable
// texts in `labels`, and leaves it hidden. It may also create the LocalizationManager, so code
// that needs the manager has to look for it after this call.
GameObject* BuildOptionsPanel(GameManager& gm, GameObject* canvas, InterfaceLabels& labels) {
    GameObject* popUp =
        MakeObject("PopUpPanel", canvas, {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight});
    AddImage(popUp, {0, 0, 0, 0}, true);  // the backdrop; it also keeps clicks off the table
    GameObject* content =
        MakeObject("Content", popUp, {0, -options::kPanelSlide}, options::kContentSize);
    AddImage(content, Color::White(), true)->sprite = art::Panel(
        static_cast<int>(options::kContentSize.x), static_cast<int>(options::kContentSize.y));

    // The three positions lie on one vertical line: -kPanelSlide, where the content was just
    // placed, the centre, and +kPanelSlide on the opposite side.
    auto* animator = popUp->AddComponent<PanelAnimator>();
    animator->child = content;
    animator->firstPos = {0, -options::kPanelSlide};
    animator->referancePos = {0, 0};
    animator->sendDownPosition = {0, options::kPanelSlide};
    animator->panelAnimationTime = kPanelTime;
    // The backdrop was created with alpha 0; this is its value for the open state.
    animator->shadowOpenAlpha = options::kShadowAlpha;

    // Cumulative points.
    GameObject* trophy = MakeObject("CoinIcon", content, {-90, options::kRowCoins}, {72, 72});
    // The trophy's right edge is at -90 + 36 = -54 and the text box starts at 100 - 130 = -30,
    // which leaves a gap of 24.
    AddImage(trophy, L::shell::kTitle, false)->sprite = art::IconSprite(art::Icon::Trophy);
    // Left-aligned just right of the trophy.
    Text* coins = MakeLine("coinText", content, {100, options::kRowCoins}, {260, 80}, 46,
                           L::shell::kTitle, engine::TextAlign::MiddleLeft);
    coins->style = engine::FontStyle::Bold;
    coins->text = std::to_string(gm.options.newTotalCoin);
    gm.options.coinText = coins;

    // Match length: the pressed button's name is its number.
    labelAt(labels, 13, MakeRowCaption(content, options::kRowLength, "LengthCaption"));
    const int lengths[4] = {1, 3, 5, 7};
    for (int k = 0; k < 4; ++k) {
        // The name must stay a bare number: OpenOptionsPanel turns it back into the match length
        // with atoi.
        GameObject* b = MakeChoiceButton(
            std::to_string(lengths[k]), content,
            {options::kFirstChoiceX + options::kChoiceGap * k, options::kRowLength},
            options::kChoiceSize, WhileAlive(gm, [](GameManager& g) { g.match.SetGameLenght(); }));
        MakeChoiceLabel(b, std::to_string(lengths[k]));
        Image* img = b->GetComponent<Image>();
        switch (lengths[k]) {
            case 1:
                gm.match.buttonFor_1 = img;
                break;
            case 3:
                gm.match.buttonFor_3 = img;
                break;
            case 5:
                gm.match.buttonFor_5 = img;
                break;
            // Stands for 7 with the lengths listed above; a further length needs its own case, or
            // it would take over this field.
            default:
                gm.match.buttonFor_7 = img;
                break;
        }
    }

    // Opening minimum: each button passes its number.
    labelAt(labels, 12, MakeRowCaption(content, options::kRowMinimum, "MinimumCaption"));
    const int minimums[4] = {51, 71, 81, 101};
    for (int k = 0; k < 4; ++k) {
        // Copied into the press handler, which runs long after the loop has ended.
        const int value = minimums[k];
        GameObject* b = MakeChoiceButton(
            "Minimum_" + std::to_string(value), content,
            {options::kFirstChoiceX + options::kChoiceGap * k, options::kRowMinimum},
            options::kChoiceSize,
            WhileAlive(gm, [value](GameManager& g) { g.match.SetGameFinishCount(value); }));
        MakeChoiceLabel(b, std::to_string(value));
        // The list follows the order of `minimums`: entry 0 is the button for 51, entry 3 the one
        // for 101.
        gm.match.gamePointList[static_cast<size_t>(k)] = b->GetComponent<Image>();
    }

    // Mode: the selection frame of the chosen one is opaque.
    GameObject* doubling = MakeChoiceButton(
        "Katlamali", content, {options::kWideChoiceX, options::kRowMode}, options::kWideChoiceSize,
        WhileAlive(gm, [](GameManager& g) { g.match.SetKatlamali(); }));
    // Made without text, as are the other labels recorded by index; the wording comes with the
    // language.
    labelAt(labels, 10, MakeChoiceLabel(doubling, "", 30));
    gm.match.katlamaliGO = MakeSelectionMark(doubling);
    GameObject* plain = MakeChoiceButton(
        "Katlamasiz", content, {options::kWideChoiceX + options::kWideChoiceGap, options::kRowMode},
        options::kWideChoiceSize, WhileAlive(gm, [](GameManager& g) { g.match.SetKatlamasiz(); }));
    labelAt(labels, 11, MakeChoiceLabel(plain, "", 30));
    gm.match.katlamasizGO = MakeSelectionMark(plain);

    // Sound, hand, name and speed: the player's own preferences.
    const lumora::settings::PreferenceLabels preferences =
        lumora::settings::BuildPreferenceControls(content, gm.PreferenceWiring());
    // How the cards look and move, and full screen: the column on the right.
    lumora::shell::BuildLookControls(content, gm);
    gm.hints.BuildOptionToggles(content);
    gm.statistics.BuildOpenButton(content);
    // The numbers are positions in LocalizationManager::textList and must agree with the keys
    // noted in PreferenceLabels. The highest is 26, so kInterfaceLabelCount has to be at least 27,
    // or labelAt silently drops the last ones.
    labelAt(labels, 14, preferences.soundOn.Get());
    labelAt(labels, 15, preferences.soundOff.Get());
    labelAt(labels, 2, preferences.rightHanded.Get());
    labelAt(labels, 3, preferences.leftHanded.Get());
    labelAt(labels, 1, preferences.nameHint.Get());
    labelAt(labels, 21, preferences.gameSpeed.Get());
    labelAt(labels, 23, preferences.botLevel.Get());
    labelAt(labels, 24, preferences.botEasy.Get());
    labelAt(labels, 25, preferences.botNormal.Get());
    labelAt(labels, 26, preferences.botHard.Get());

    // The table's warning line, repeated where the player is looking.
    Text* warning = MakeLine("PanelWarning", content, {0, options::kRowWarning}, {1180, 50}, 28,
                             options::kWarning);
    // Invisible until PanelWarningLine copies the alpha of the table's own line.
    warning->color.a = 0;
    auto* repeated = content->AddComponent<PanelWarningLine>();
    repeated->line = warning;
    repeated->controller = &gm;

    // Language: cycles through the five; the manager is made here when the scene has none.
    GameObject* languageParent = content;
    if (!LocalizationManager::instance) {
        lumora::BuildLanguageControls(languageParent);
    } else {
        // A second manager is not wanted: a plain button that cycles the existing one.
        GameObject* b = MakeObject("LanguageButton", content, {0, 0}, {96, 64});
        auto* selector = AddImage(b, Color::White(), true);
        LocalizationManager* m = LocalizationManager::instance;
        // Sprites the manager already has are kept; only an empty list is filled.
        if (m->languageSprites.empty()) m->languageSprites = lumora::MakeLanguageSprites();
        // From here on the existing manager's selector is this button's image, in place of any it
        // had before.
        m->languageSelector = selector;
        // The manager may be destroyed while the button lives on, so the click asks the handle
        // each time.
        engine::Handle<LocalizationManager> manager(LocalizationManager::instance);
        AddClick(b, [manager] {
            if (LocalizationManager* m = manager.Get()) m->SelectLanguage();
        });
    }
    // Found by name, so one place and size serve both branches; the 96 by 64 given above becomes
    // 120 by 80.
    if (GameObject* languageButton = content->Find("LanguageButton")) {
        languageButton->SetLocalPosition(options::kLanguagePos);
        languageButton->SetSize({120, 80});
    }

    // Resume: closes the pop-up as the back key does.
    engine::Handle<PanelAnimator> panel(animator);
    GameObject* resume =
        MakeObject("resumeOptions", content, {0, options::kRowResume}, options::kResumeSize);
    AddImage(resume, options::kMark, true);
    // Goes through the animator rather than switching the pop-up off, which would skip the slide
    // out.
    AddClick(resume, [panel] {
        if (PanelAnimator* p = panel.Get()) p->SendItDown();
    });
    labelAt(labels, 6, MakeChoiceLabel(resume, "", 36));

    // Hidden only once complete; OpenOptionsPanel finds it through popUpPanel and activates it.
    popUp->SetActive(false);
    gm.frame.popUpPanel = popUp;
    return popUp;
}

// Brings the points, the name and the permitted match lengths up to date, then shows the pop-up.
// Without a built pop-up it does nothing.
void OpenOptionsPanel(GameManager& gm) {
    GameObject* popUp = gm.frame.popUpPanel.Get();
    if (!popUp) return;
    // A press during the slide out is ignored, so the pop-up is not reopened halfway through
    // closing.
    if (auto* panel = popUp->GetComponent<PanelAnimator>(); panel && panel->closing()) return;
    if (engine::Text* coins = gm.options.coinText.Get())
        coins->text = std::to_string(gm.options.newTotalCoin);
    // The name field starts from the stored name, so confirming it unchanged keeps it.
    engine::KeyValueStore& store = engine::Storage();
    // With no stored name the field is left as it is, and an unnamed player is not given an empty
    // name.
    if (engine::InputField* field = gm.options.inputField.Get(); field && store.HasKey(lumora::settings::keys::PlayerName))
        field->SetText(
            lumora::settings::LimitPlayerName(store.GetString(lumora::settings::keys::PlayerName)));
    // A match cannot be made shorter than the hands already begun: those lengths are
    // shown greyed out and take no press, rather than ignoring it.
    const engine::Handle<Image> lengths[4] = {gm.match.buttonFor_1, gm.match.buttonFor_3,
                                              gm.match.buttonFor_5, gm.match.buttonFor_7};
    for (const auto& length : lengths) {
        Image* img = length.Get();
        if (!img) continue;
        GameObject* b = img->gameObject();
        // With 4 hands begun, 1 and 3 are refused while 5 and 7 stay open; with exactly 3 begun, 3
        // is still allowed.
        const bool allowed = std::atoi(b->name().c_str()) >= gm.table.numOfPlayedGame;
        if (auto* button = b->GetComponent<engine::Button>()) button->interactable = allowed;
        if (GameObject* label = b->Find("Text")) {
            // Written in both cases, so a length greyed out in one match gets its full colour back
            // in the next.
            if (auto* t = label->GetComponent<Text>()) t->color.a = allowed ? 1.0f : 0.35f;
        }
    }
    // Activated after the refresh, so old values are not seen, and then raised above its siblings.
    popUp->SetActive(true);
    popUp->SetAsLastSibling();
}

// The order matters: the canvas comes before everything placed on it, the pop-up before the
// statistics that are built on it, and the labels are merged after the last of them is made.
void BuildShellScene(GameManager& gm, const ShellSceneOptions& options) {
    GameObject* canvas = gm.frame.canvas.Get();
    // Without a canvas of its own the scene uses the engine's root, and stores it so that later
    // users of gm.frame.canvas get the same object.
    if (!canvas) {
        canvas = engine::Engine::Current().Root();
        gm.frame.canvas = canvas;
    }
    gm.startup.animateOnStart = options.animateOnStart;
    InterfaceLabels labels;
    buildDealMarkers(gm, canvas);
    buildRackHighlight(gm, canvas);
    buildTurnMarkers(gm, canvas);
    buildFireworks(gm, canvas);

    // The table's button that opens the options.
    GameObject* openOptions = MakeChoiceButton(
        "OptionsButton", canvas, L::shell::kOptionsButtonFromCentre, L::shell::kOptionsButtonSize,
        WhileAlive(gm, [](GameManager& g) { OpenOptionsPanel(g); }));
    // Replaces the colour that the shared button builder gave it.
    openOptions->GetComponent<Image>()->color = L::shell::kOptionsButton;
    GameObject* icon = MakeObject("Icon", openOptions, {0, 0}, {64, 64});
    AddImage(icon, Color::White(), false)->sprite = art::IconSprite(art::Icon::Options);
    BuildOptionsPanel(gm, canvas, labels);
    // popUpPanel was set by BuildOptionsPanel just above; called earlier, this would not receive
    // the new pop-up.
    gm.statistics.Build(gm.frame.popUpPanel.Get());

    // Made after the markers and the pop-up, so as a later child of the canvas it lies over them.
    if (options.splash) buildSplash(gm, canvas);

    // The fixed labels made here join those the table gave the manager; a label
    // nobody shows yet is kept hidden, so relabelling never stops at a gap.
    if (LocalizationManager* manager = LocalizationManager::instance) {
        // Works on a copy, so the manager's list stays whole until the new one is handed over.
        std::vector<engine::Handle<Text>> list = manager->textList;
        // A shorter list is filled up with empty handles and a longer one is cut, so every index
        // below is valid.
        list.resize(kInterfaceLabelCount);
        for (int i = 0; i < kInterfaceLabelCount; ++i) {
            // Only labels made here replace an entry: 12 becomes the minimum's caption, while 0,
            // which nothing here sets, keeps the table's text.
            if (labels[static_cast<size_t>(i)])
                list[static_cast<size_t>(i)] = labels[static_cast<size_t>(i)];
        }
        GameObject* spare = MakeObject("SpareLabels", canvas, {0, 0}, {1, 1});
        spare->SetActive(false);
        lumora::AssignInterfaceLabels(*manager, std::move(list), spare);
    }
}

}  // namespace lumora::shell
