// The rack's scene objects, built by code on the table the shell has built: the
// two draw proxies, the drop areas' components, the four buttons, the row
// highlight, the meld highlight frame and the joker-side panel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "rack/Rack.h"
#include "engine/Input.h"
#include "localization/LocalizationManager.h"
#include "engine/Components.h"
#include "engine/Sprite.h"
#include "engine/Tween.h"
#include "rack/DraggableItem.h"
#include "rack/DrawnCardMark.h"
#include "scene/Art.h"
#include "scene/Layout.h"
#include "scene/SceneKit.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

namespace R = lumora::layout::rack;
using lumora::shell::AddClick;
using lumora::shell::AddImage;
using lumora::shell::MakeImage;
using lumora::shell::MakeObject;
using lumora::shell::MakePicture;
using lumora::shell::MakeText;

// Runs the rack's frame step for the controller that built the rack.
class RackUpdater : public engine::Component {
public:
    engine::PartHandle<Rack> owner;
    void Update() override {
        if (Rack* g = owner.Get()) g->RackFrame();
    }
};

// A rack button at the canvas point `at`, its bold label (child name + "Text")
// keeping off the edge.
engine::Button* makeButton(GameObject* parent, const std::string& name, Vec2 at,
                           const std::string& label, engine::Handle<engine::Text>* labelOut,
                           std::function<void()> onClick) {
    GameObject* o = MakeObject(name, parent, {0, 0}, R::kButtonSize);
    o->SetPosition(at);
    AddImage(o, R::kButtonColour, true);
    engine::Button* button = AddClick(o, std::move(onClick));
    engine::Text* text = MakeText(name + "Text", o, {0, 0}, R::kButtonSize - R::kButtonLabelInset,
                                  label, 28, R::kLabelColour);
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

// A clear area over the canvas point `at` that takes the pointer.
GameObject* proxyOver(GameObject* parent, const std::string& name, Vec2 at, Vec2 size) {
    GameObject* o = MakeObject(name, parent, {0, 0}, size);
    o->SetPosition(at);
    AddImage(o, Color::Clear(), true);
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
    GameObject* root = frame.canvas.Get();
    GameObject* rack = GameObject::Create("Rack", root);
    rack->SetSize({engine::kCanvasWidth, engine::kCanvasHeight});
    rack->SetAnchor({0.0f, 0.0f});
    rack->SetPivot({0.0f, 0.0f});
    rack->AddComponent<RackUpdater>()->owner = {&host, this};
    // A click on no object (the table, the discard area, between the rack's cards)
    // is where the selected card goes.
    const engine::PartHandle<Rack> self(&host, this);
    engine::Input::SetUnclaimedClick([self](const engine::PointerEventData& e) {
        if (Rack* g = self.Get()) g->ClickOnPlace(e.position);
    });
    rackRoot = rack;
    lumora::rack::AddDrawnCardMark(*this);

    // The row highlight (the shell makes it) and where it stands for each row.
    if (!layerHighLight) {
        engine::Image* hl = MakeImage("layerHighLight", rack, {0, 0},
                                      {engine::kCanvasWidth * 0.8f, rackCardSize.y * 1.05f},
                                      R::kRowHighlightColour);
        hl->gameObject()->SetActive(false);
        layerHighLight = hl->gameObject();
    }
    if (auto* img = layerHighLight->GetComponent<engine::Image>())
        img->raycastTarget = false;
    if (GameObject* cards = playerCards.Get())
        layerHighLight->SetSiblingIndex(cards->GetSiblingIndex());
    const auto mid = GetCardPosition(curve_size / 2);
    positionOfLineHighlights.resize(3);
    for (int r = 0; r < 3; ++r) {
        const Vec2 at{mid[0], mid[1] - static_cast<float>(r) * heightVariable};
        auto& marker = positionOfLineHighlights[static_cast<size_t>(r)];
        if (!marker) marker = GameObject::Create("LineHighlight_" + std::to_string(r), rack);
        // The first marker is also where the deal flies the player's cards.
        if (r > 0 || curve_size > 0) marker->SetPosition(at);
    }

    // Drop areas.
    if (GameObject* area = tableArea.throwCardPanel.Get()) {
        ensureHitArea(area);
        throwCardArea = area->AddComponent<ThrowCard>();
        throwCardArea->controller = {&host, this};
    }
    if (GameObject* table = tableArea.openedCards.Get()) {
        ensureHitArea(table);
        auto* handle = table->AddComponent<HandleScript>();
        handle->controller = {&host, this};
        handleScript = handle;
        engine::Image* fadeImage =
            MakePicture("MiddleFade", table, {0, 0}, table->size(),
                        engine::Sprites().AddSolid("rack_table_shade", 8, 8, 0, 0, 0, 90),
                        {1.0f, 1.0f, 1.0f, 0.0f});
        fadeImage->gameObject()->SetAsFirstSibling();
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
    if (GameObject* d = tableArea.deck.Get()) {
        GameObject* proxy = proxyOver(d->parent(), "PullCardFromDeck", d->position(), d->size() * d->localScale());
        proxy->SetSiblingIndex(d->GetSiblingIndex() + 1);
        pullCardDFromDeckScript = proxy->AddComponent<PullCardFromDeckScript>();
        pullCardDFromDeckScript->controller = {&host, this};
        if (auto* img = proxy->GetComponent<engine::Image>())
            img->sprite = engine::Sprites().Find("BackCard_0");
    }
    GameObject* pileTouch = tableArea.pullCardFromThrownCardsImg
                                ? tableArea.pullCardFromThrownCardsImg->gameObject()
                                : nullptr;
    if (!pileTouch) {
        if (GameObject* pile = tableArea.thrownCardImgParent.Get()) {
            pileTouch = proxyOver(pile->parent(), "PullCardFromThrownCards", pile->position(),
                                  rackCardSize * 0.6f);
            tableArea.pullCardFromThrownCardsImg = pileTouch->GetComponent<engine::Image>();
        }
    }
    if (pileTouch) {
        pileTouch->SetAsLastSibling();
        pullCardFromThrownCards = pileTouch->AddComponent<PullCardFromThrownCards>();
        pullCardFromThrownCards->controller = {&host, this};
    }

    // The points label under the rack, when the table has none.
    if (!tableArea.totalScoreText) {
        engine::Text* text =
            MakeText("TotalScoreText", rack, {0, 0}, {260.0f, 48.0f}, "", 30, R::kLabelColour);
        text->gameObject()->SetPosition({engine::kCanvasWidth * 0.5f, 24.0f});
        tableArea.totalScoreText = text;
    }

    // Buttons.
    openButton = makeButton(rack, "OpenHandButton", R::kOpenButton, LocalizationManager::Localize("textList_17"),
                            nullptr, [this] { OpenHand(); });
    isleButton = makeButton(rack, "IsleButton", R::kIsleButton, LocalizationManager::Localize("textList_20"),
                            nullptr, [this] { PlayerIsle(); });
    seriDizButton =
        makeButton(rack, "SeriDizButton", R::kSeriButton, LocalizationManager::Localize("textList_18"), nullptr,
                   [this] { AlignOnButtonClick(); });
    ciftDizButton =
        makeButton(rack, "CiftDizButton", R::kCiftButton, LocalizationManager::Localize("textList_19"),
                   &CiftDizBtnText, [this] { AlignPairsOnButtonClick(); });
    if (PullCardFromThrownCards* pile = pullCardFromThrownCards.Get()) pile->isleBtn = isleButton;

    // The joker-side panel: the meld between a button for each end.
    GameObject* panel = MakeObject("HandleJokerPanel", rack, {0, 0}, R::kJokerPanelSize);
    panel->SetPosition(R::kJokerPanelPos);
    AddImage(panel, R::kJokerPanelColour, true);
    MakeText("JokerPrompt", panel, {0.0f, R::kJokerPanelSize.y * 0.5f - 40.0f},
             {R::kJokerPanelSize.x, 60.0f}, LocalizationManager::Localize("textList_4"), 28, R::kLabelColour);
    GameObject* centre = MakeObject("JokerCenterPanel", panel, {0.0f, 60.0f}, {0.0f, 0.0f});
    jokerCenterPanel = centre;
    // The end buttons hang from the centre's top-left; OpenJokerPanel spaces them.
    const float w = rackCardSize.x * 0.5f;
    for (int side = 0; side < 2; ++side) {
        GameObject* b = MakeObject(side == 0 ? "LeftButton" : "RightButton", centre, {0, 0},
                                   {w * 1.4f, w * 2.0f}, {0.0f, 1.0f});
        b->SetPivot({0.0f, 1.0f});
        AddImage(b, R::kJokerEndColour, true);
        if (side == 0) {
            AddClick(b, [this] { onJokerButtonLeft(); });
            leftButton = b;
        } else {
            AddClick(b, [this] { onJokerButtonRight(); });
            rightButton = b;
        }
        MakeText("Arrow", b, {0, 0}, b->size(), side == 0 ? "<" : ">", 48, Color::Black());
    }
    makeButton(panel, "JokerPanelClose",
               panel->position() +
                   Vec2{R::kJokerPanelSize.x * 0.5f - 60.0f, -R::kJokerPanelSize.y * 0.5f + 60.0f},
               "X", nullptr, [this] { HandleJokerPanelClose(); })
        ->gameObject()
        ->SetSize({80.0f, 80.0f});
    panel->SetActive(false);
    handleJokerPanel = panel;
}
