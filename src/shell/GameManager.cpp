// The coordinator's wiring: the calls that go from a component to one above it.
#include "shell/GameManager.h"

#include "engine/Engine.h"
#include "scene/Layout.h"
#include "localization/LocalizationManager.h"
#include "scene/Effects.h"

GameManager::GameManager() {
    // A joker the human took back lands on the rack (the table flies it there).
    tableArea.humanJokerLanded = [this](engine::GameObject* joker) { rack.givePlayerJoker(joker); };
    // A discard that costs 51 points may wait for the player's answer.
    rack.holdDiscard = [this](int code, std::function<void()> discardAnyway) {
        return hints.HoldDiscard(code, std::move(discardAnyway));
    };
    // The keys leave the rack alone while the discard question, the hand's result, the
    // statistics or how to play are up; the panel keys take them there (and in the
    // options pop-up, and wherever the table is not in play).
    keys.blocked = [this] {
        return hints.warningOpen() || match.handOverShown || statistics.isOpen() ||
               engine::GameObject::FindGlobal(lumora::layout::help::kPanelName);
    };
    panelKeys.active = [this] {
        const engine::GameObject* popUp = frame.popUpPanel.Get();
        return (popUp && popUp->activeInHierarchy()) || keys.blocked() ||
               !tableArea.isGameStarted;
    };
    // The hint button, the options button and how to play's "?" are in the focus's line
    // of buttons, so the pop-up and the panel open by keyboard too.
    keys.moreButtons = [this] {
        std::vector<engine::GameObject*> more;
        if (engine::GameObject* hint = hints.hintButton()) more.push_back(hint);
        for (const char* name : {"OptionsButton", "HowToPlayButton"})
            if (engine::GameObject* b = engine::GameObject::FindGlobal(name).Get()) more.push_back(b);
        return more;
    };
    // The human's discard passes the turn as the match flow does it.
    rack.humanDiscarded = [this] { match.HumanDiscarded(); };
    // The human's moves are saved and counted as the computer players' are.
    tableArea.humanMoveApplied = [this](const lumora::Events& events) { recorder.Step(events); };
    // The match flow's hand start asks the start-up for a clean slate and the deal.
    match.clearTweens = [this] { startup.ClearTweens(); };
    match.dropStartUnderWay = [this] { startup.isGameStartSequenceRunning = false; };
    match.playStartAnimation = [this] { startup.PlayStartAnimation(); };
}

void GameManager::Awake() {
    if (engine::GameObject* root = engine::Engine::Current().Root())
        if (LogoAnimator* logo = root->GetComponentInChildren<LogoAnimator>())
            if (!logo->ended) startup.AttachSplash(*logo);
}

void GameManager::ConnectTexts(LocalizationManager& texts) {
    // The pairs button's label depends on the rack's mode, not only on the language.
    engine::PartHandle<GameManager> self(this, this);
    texts.languageActivated = [self] {
        if (GameManager* g = self.Get())
            g->rack.SetPairsButtonLabel(g->table.isClickedCiftButton ? "ÇİFT\nDİZ" : "textList_19");
    };
}

lumora::settings::PreferenceTargets GameManager::PreferenceWiring() {
    return {*this, options, frame, [this] { rack.SetRightHanded(); },
            [this] { rack.SetLeftHanded(); }};
}
