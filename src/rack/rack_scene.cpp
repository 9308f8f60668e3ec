// The rack's scene objects, built by code on the table the shell has built: the
// two draw proxies, the drop areas' components, the four buttons, the row
// highlight, the meld highlight frame and the joker-side panel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Components.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "rack/DraggableItem.h"
#include "shell/Art.h"
#include "shell/GameManager.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// Places of the rack's own controls on the 1920x1080 canvas (y up).
constexpr Vec2 kButtonSize{190.0f, 96.0f};
constexpr Vec2 kOpenButton{1790.0f, 330.0f};
constexpr Vec2 kIsleButton{1790.0f, 214.0f};
constexpr Vec2 kSeriButton{130.0f, 330.0f};
constexpr Vec2 kCiftButton{130.0f, 214.0f};
constexpr Vec2 kJokerPanelSize{1100.0f, 330.0f};
constexpr Color kButtonColour{0.12f, 0.35f, 0.22f, 0.95f};
constexpr Color kLabelColour{1.0f, 1.0f, 1.0f, 1.0f};

// Runs the rack's frame step for the controller that built the rack.
class RackUpdater : public engine::Component {
public:
    engine::Handle<GameManager> owner;
    void Update() override {
        if (GameManager* g = owner.Get()) g->rack.RackFrame();
    }
};

constexpr Vec2 kButtonLabelInset{16.0f, 8.0f};

engine::Button* makeButton(GameObject* parent, const std::string& name, Vec2 at,
                           const std::string& label, engine::Handle<engine::Text>* labelOut,
                           std::function<void()> onClick) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(kButtonSize);
    o->SetPosition(at);
    auto* image = o->AddComponent<engine::Image>();
    image->color = kButtonColour;
    auto* button = o->AddComponent<engine::Button>();
    button->onClick = std::move(onClick);
    GameObject* textObject = GameObject::Create(name + "Text", o);
    textObject->SetSize(kButtonSize - kButtonLabelInset);  // the label keeps off the edge
    auto* text = textObject->AddComponent<engine::Text>();
    text->text = label;
    text->color = kLabelColour;
    text->fontSize = 28;
    text->style = engine::FontStyle::Bold;
    if (labelOut) *labelOut = text;
    return button;
}

// An object with a clear image that catches the pointer, for an area without one.
void ensureHitArea(GameObject* o) {
    auto* image = o->GetComponent<engine::Image>();
    if (!image) {
        image = o->AddComponent<engine::Image>();
        image->color = Color::Clear();
    }
    image->raycastTarget = true;
}

GameObject* proxyOver(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetSize(size);
    o->SetPosition(at);
    auto* image = o->AddComponent<engine::Image>();
    image->color = Color::Clear();
    return o;
}

}  // namespace

namespace {

// The dye overlay of a rack card in a series: a coloured rim and a faint wash, white
// so that the series' tint colours it; the face stays readable under it.
engine::SpritePtr makeSetSprite(int w, int h) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    const int rim = 7;
    const int corner = 10;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int dx = std::min(x, w - 1 - x);
            const int dy = std::min(y, h - 1 - y);
            uint8_t a = 38;
            if (dx < rim || dy < rim) a = 230;
            // Rounded corners, as the card faces are.
            if (dx < corner && dy < corner) {
                const int cx = corner - dx;
                const int cy = corner - dy;
                if (cx * cx + cy * cy > corner * corner) a = 0;
            }
            uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4u];
            p[0] = p[1] = p[2] = 255;
            p[3] = a;
        }
    }
    return engine::Sprites().Add("rack_set_overlay", w, h, std::move(px));
}

}  // namespace

void Rack::BuildRack() {
    if (!setSprite)
        setSprite = makeSetSprite(static_cast<int>(rackCardSize.x), static_cast<int>(rackCardSize.y));
    if (!isleIconSprite) isleIconSprite = art::AddOnMark();
    GameObject* root = gm_.canvas.Get();
    GameObject* rack = GameObject::Create("Rack", root);
    rack->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
    rack->SetAnchor({0.0f, 0.0f});
    rack->SetPivot({0.0f, 0.0f});
    rack->AddComponent<RackUpdater>()->owner = &gm_;
    rackRoot = rack;

    // The row highlight (the shell makes it) and where it stands for each row.
    if (!gm_.layerHighLight) {
        GameObject* hl = GameObject::Create("layerHighLight", rack);
        hl->SetSize({engine::kCanvasWidth * 0.8f, rackCardSize.y * 1.05f});
        hl->AddComponent<engine::Image>()->color = {1.0f, 0.95f, 0.6f, 0.0f};
        hl->SetActive(false);
        gm_.layerHighLight = hl;
    }
    if (auto* img = gm_.layerHighLight->GetComponent<engine::Image>()) img->raycastTarget = false;
    if (GameObject* cards = playerCards.Get()) gm_.layerHighLight->SetSiblingIndex(cards->GetSiblingIndex());
    const auto mid = GetCardPosition(curve_size / 2);
    gm_.positionOfLineHighlights.resize(3);
    for (int r = 0; r < 3; ++r) {
        const Vec2 at{mid[0], mid[1] - static_cast<float>(r) * heightVariable};
        auto& marker = gm_.positionOfLineHighlights[static_cast<size_t>(r)];
        if (!marker) marker = GameObject::Create("LineHighlight_" + std::to_string(r), rack);
        // The first marker is also where the deal flies the player's cards.
        if (r > 0 || curve_size > 0) marker->SetPosition(at);
    }

    // Drop areas.
    if (GameObject* area = gm_.throwCardPanel.Get()) {
        ensureHitArea(area);
        throwCardArea = area->AddComponent<ThrowCard>();
    }
    if (GameObject* table = gm_.openedCards.Get()) {
        ensureHitArea(table);
        auto* handle = table->AddComponent<HandleScript>();
        handleScript = handle;
        GameObject* fade = GameObject::Create("MiddleFade", table);
        fade->SetSize(table->size());
        auto* fadeImage = fade->AddComponent<engine::Image>();
        fadeImage->sprite = engine::Sprites().AddSolid("rack_table_shade", 8, 8, 0, 0, 0, 90);
        fadeImage->color = {1.0f, 1.0f, 1.0f, 0.0f};
        fadeImage->raycastTarget = false;
        fade->SetAsFirstSibling();
        handle->middleFade = fadeImage;
        // The meld highlight frame: four bars around the meld under a dragged card.
        GameObject* frame = GameObject::Create("CardFollower", table->parent());
        frame->SetSiblingIndex(table->GetSiblingIndex() + 1);
        const engine::SpritePtr bar = engine::Sprites().AddSolid("rack_meld_frame", 4, 4, 255, 214, 64, 235);
        for (const char* side : {"Top", "Bottom", "Left", "Right"}) {
            GameObject* piece = GameObject::Create(std::string("Frame") + side, frame);
            auto* img = piece->AddComponent<engine::Image>();
            img->sprite = bar;
            img->raycastTarget = false;
        }
        frame->SetActive(false);
        handle->cardFollower = frame;
    }

    // Draw proxies over the deck and the pile.
    if (GameObject* d = gm_.deck.Get()) {
        GameObject* proxy = proxyOver(d->parent(), "PullCardFromDeck", d->position(), d->size() * d->localScale());
        proxy->SetSiblingIndex(d->GetSiblingIndex() + 1);
        pullCardDFromDeckScript = proxy->AddComponent<PullCardFromDeckScript>();
        if (auto* img = proxy->GetComponent<engine::Image>())
            img->sprite = engine::Sprites().Find("BackCard_0");
    }
    GameObject* pileTouch = gm_.pullCardFromThrownCardsImg ? gm_.pullCardFromThrownCardsImg->gameObject() : nullptr;
    if (!pileTouch) {
        if (GameObject* pile = gm_.thrownCardImgParent.Get()) {
            pileTouch = proxyOver(pile->parent(), "PullCardFromThrownCards", pile->position(),
                                  rackCardSize * 0.6f);
            gm_.pullCardFromThrownCardsImg = pileTouch->GetComponent<engine::Image>();
        }
    }
    if (pileTouch) {
        pileTouch->SetAsLastSibling();
        pullCardFromThrownCards = pileTouch->AddComponent<PullCardFromThrownCards>();
    }

    // The points label under the rack, when the table has none.
    if (!gm_.totalScoreText) {
        GameObject* label = GameObject::Create("TotalScoreText", rack);
        label->SetSize({260.0f, 48.0f});
        label->SetPosition({engine::kCanvasWidth * 0.5f, 24.0f});
        auto* text = label->AddComponent<engine::Text>();
        text->color = kLabelColour;
        text->fontSize = 30;
        gm_.totalScoreText = text;
    }

    // Buttons.
    openButton = makeButton(rack, "OpenHandButton", kOpenButton, gm_.GetLocalizedText("textList_17"), nullptr,
                            [this] { OpenHand(); });
    isleButton = makeButton(rack, "IsleButton", kIsleButton, gm_.GetLocalizedText("textList_20"), nullptr,
                            [this] { PlayerIsle(); });
    seriDizButton = makeButton(rack, "SeriDizButton", kSeriButton, gm_.GetLocalizedText("textList_18"), nullptr,
                               [this] { AlignOnButtonClick(); });
    ciftDizButton = makeButton(rack, "CiftDizButton", kCiftButton, gm_.GetLocalizedText("textList_19"),
                               &CiftDizBtnText, [this] { AlignPairsOnButtonClick(); });
    if (PullCardFromThrownCards* pile = pullCardFromThrownCards.Get()) pile->isleBtn = isleButton;

    // The joker-side panel: the meld between a button for each end.
    GameObject* panel = GameObject::Create("HandleJokerPanel", rack);
    panel->SetSize(kJokerPanelSize);
    panel->SetPosition({engine::kCanvasWidth * 0.5f, engine::kCanvasHeight * 0.55f});
    auto* panelImage = panel->AddComponent<engine::Image>();
    panelImage->color = {0.05f, 0.1f, 0.08f, 0.92f};
    GameObject* prompt = GameObject::Create("JokerPrompt", panel);
    prompt->SetSize({kJokerPanelSize.x, 60.0f});
    prompt->SetLocalPosition({0.0f, kJokerPanelSize.y * 0.5f - 40.0f});
    auto* promptText = prompt->AddComponent<engine::Text>();
    promptText->text = gm_.GetLocalizedText("textList_4");
    promptText->color = kLabelColour;
    promptText->fontSize = 28;
    GameObject* centre = GameObject::Create("JokerCenterPanel", panel);
    centre->SetSize({0.0f, 0.0f});
    centre->SetLocalPosition({0.0f, 60.0f});
    jokerCenterPanel = centre;
    const float w = rackCardSize.x * 0.5f;
    for (int side = 0; side < 2; ++side) {
        GameObject* b = GameObject::Create(side == 0 ? "LeftButton" : "RightButton", centre);
        b->SetSize({w * 1.4f, w * 2.0f});
        b->SetAnchor({0.0f, 1.0f});
        b->SetPivot({0.0f, 1.0f});
        auto* img = b->AddComponent<engine::Image>();
        img->color = {1.0f, 0.8f, 0.2f, 1.0f};
        auto* button = b->AddComponent<engine::Button>();
        GameObject* arrow = GameObject::Create("Arrow", b);
        arrow->SetSize(b->size());
        auto* t = arrow->AddComponent<engine::Text>();
        t->text = side == 0 ? "<" : ">";
        t->fontSize = 48;
        if (side == 0) {
            button->onClick = [this] { onJokerButtonLeft(); };
            leftButton = b;
        } else {
            button->onClick = [this] { onJokerButtonRight(); };
            rightButton = b;
        }
    }
    makeButton(panel, "JokerPanelClose", panel->position() + Vec2{kJokerPanelSize.x * 0.5f - 60.0f, -kJokerPanelSize.y * 0.5f + 60.0f},
               "X", nullptr, [this] { HandleJokerPanelClose(); })
        ->gameObject()
        ->SetSize({80.0f, 80.0f});
    panel->SetActive(false);
    handleJokerPanel = panel;
}
