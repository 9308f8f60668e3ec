/*
 * Lays out the rows of option buttons under one parent object and stores each button's image in
 * the matching GameManager field. A press reaches the manager through a handle, so it does nothing
 * once the manager is gone. Every button starts in the unselected colour; the stored choice is not
 * read here. Texts that depend on the language go into the returned vector at the number of their
 * "textList_" key, which lets a caller rewrite them later.
 */
#include "match/MatchOptions.h"

#include <array>
#include <string>

#include "localization/LocalizationManager.h"
#include "shell/GameManager.h"
#include "shell/SceneBuild.h"

namespace lumora::match {

namespace {

constexpr engine::Vec2 kOptionSize{130, 70};
constexpr float kOptionGap = 150.0f;
constexpr engine::Color kHeading{0.97f, 0.95f, 0.88f, 1.0f};

// The key serves twice: as part of the object's name and to look up the text. The lookup happens
// once, so a later language change has to go through the returned pointer.
engine::Text* heading(engine::GameObject* parent, const char* key, float y) {
    engine::Text* t = shell::MakeText(std::string("Heading_") + key, parent, {0, y}, {600, 50},
                                      LocalizationManager::Localize(key), 32, kHeading);
    t->style = engine::FontStyle::Bold;
    return t;
}

// Gives back the image rather than the button, because the manager's fields hold images. The image
// must sit on the button's own object, since it is used without a check.
engine::Image* optionButton(engine::GameObject* parent, std::string name, engine::Vec2 pos,
                            engine::Vec2 size, std::string label, std::function<void()> onClick) {
    engine::Button* b = shell::MakeButton(std::move(name), parent, pos, size, std::move(label),
                                          std::move(onClick));
    engine::Image* img = b->gameObject()->GetComponent<engine::Image>();
    img->color = kUnselectedOption;
    return img;
}

}  // namespace

std::vector<engine::Handle<engine::Text>> BuildMatchOptionButtons(GameManager& gm,
                                                                  engine::GameObject* parent) {
    // Sized for every label number, so the entries not filled below stay as empty handles at their
    // own index.
    std::vector<engine::Handle<engine::Text>> labels(LocalizationManager::kLabelCount);
    engine::Handle<GameManager> owner(&gm);
    // Turns a member function into a click callback. The handle is resolved at the press, not now.
    auto call = [owner](void (GameManager::*action)()) {
        return [owner, action] {
            if (GameManager* g = owner.Get()) (g->*action)();
        };
    };

    // Match length: each button's name is its number, which SetGameLenght reads
    // from the pressed (selected) object.
    labels[13] = heading(parent, "textList_13", 330);
    const std::array<int, 4> lengths{1, 3, 5, 7};
    for (size_t i = 0; i < lengths.size(); ++i) {
        // Centres four buttons on x = 0: the indices 0 to 3 give -225, -75, 75 and 225. At 130
        // wide, that leaves 20 between neighbours.
        const float x = (static_cast<float>(i) - 1.5f) * kOptionGap;
        engine::Image* img = optionButton(parent, std::to_string(lengths[i]), {x, 260}, kOptionSize,
                                          std::to_string(lengths[i]),
                                          call(&GameManager::SetGameLenght));
        (i == 0 ? gm.buttonFor_1 : i == 1 ? gm.buttonFor_3 : i == 2 ? gm.buttonFor_5
                                                                    : gm.buttonFor_7) = img;
    }

    // Opening minimum: each button passes its number.
    labels[12] = heading(parent, "textList_12", 170);
    // gamePointList takes the images in this same order, so index 2 is the button for 81.
    const std::array<int, 4> minimums{51, 71, 81, 101};
    for (size_t i = 0; i < minimums.size(); ++i) {
        const float x = (static_cast<float>(i) - 1.5f) * kOptionGap;
        // A constant of its own for each pass, which the callback captures by value.
        const int v = minimums[i];
        gm.gamePointList[i] =
            optionButton(parent, "GamePoint_" + std::to_string(v), {x, 100}, kOptionSize,
                         std::to_string(v), [owner, v] {
                             if (GameManager* g = owner.Get()) g->SetGameFinishCount(v);
                         });
    }

    // Doubling mode: the selected button is opaque, the other clear (its label stays).
    engine::Image* katlamali = optionButton(parent, "KatlamaliButton", {-150, -40}, {280, 80},
                                            LocalizationManager::Localize("textList_10"),
                                            call(&GameManager::SetKatlamali));
    engine::Image* katlamasiz = optionButton(parent, "KatlamasizButton", {150, -40}, {280, 80},
                                             LocalizationManager::Localize("textList_11"),
                                             call(&GameManager::SetKatlamasiz));
    // The label is the button's child named "Text". The number buttons above have no entry in the
    // vector, as digits need no translation.
    labels[10] = katlamali->gameObject()->Find("Text")->GetComponent<engine::Text>();
    labels[11] = katlamasiz->gameObject()->Find("Text")->GetComponent<engine::Text>();
    gm.katlamaliGO = katlamali;
    gm.katlamasizGO = katlamasiz;

    // The rack's hand.
    engine::Image* right = optionButton(parent, "RightHandedButton", {-150, -180}, {280, 80},
                                        LocalizationManager::Localize("textList_2"),
                                        call(&GameManager::SetRightHanded));
    engine::Image* left = optionButton(parent, "LeftHandedButton", {150, -180}, {280, 80},
                                       LocalizationManager::Localize("textList_3"),
                                       call(&GameManager::SetLeftHanded));
    labels[2] = right->gameObject()->Find("Text")->GetComponent<engine::Text>();
    labels[3] = left->gameObject()->Find("Text")->GetComponent<engine::Text>();
    gm.rightHandedImg = right;
    gm.leftHandedImg = left;
    return labels;
}

}  // namespace lumora::match
