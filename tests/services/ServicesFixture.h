#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScriptedProviders.h"
#include "engine/Platform.h"
#include "engine/Store.h"
#include "engine/headless/HeadlessBackend.h"
#include "engine/headless/HeadlessPlatform.h"
#include "localization/Varnel.h"
#include "log/Log.h"
#include "services/AdManager.h"
#include "services/AnalyticsManager.h"
#include "services/GameService.h"
#include "services/HouseAds.h"
#include "services/InAppReviewManager.h"
#include "services/ServiceControllers.h"
#include "shell/GameManager.h"

// A headless scene with the table controller, an empty store, the scripted providers,
// and every log line kept.
class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Varnel::Localization::Language = "en";
        engine::SetStorage(&store);
        platform.Install();
        previousSink = lumora::log::setSink([this](lumora::log::Level, std::string_view line) {
            logged.emplace_back(line);
        });
        host = engine::GameObject::Create("Services");
        gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
        // The table the controllers serve, as the services scene gives it.
        lumora::services::ServiceControllers::Running().table = {gm, &gm->match};
    }
    void TearDown() override {
        backend.engine().Reset();
        lumora::log::setSink(previousSink);
        engine::SetStorage(nullptr);
        AdManager::isRewardedGive = false;
    }

    bool loggedLine(const std::string& line) const {
        for (const auto& l : logged)
            if (l == line) return true;
        return false;
    }
    bool loggedContaining(const std::string& part) const {
        for (const auto& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The configuration holder with a document already read (no download).
    HouseAds* configured(int capping) {
        auto* house = host->AddComponent<HouseAds>();  // no address: its failure comes next frame
        backend.Step();
        house->varnelGamesInfo = HouseAds::VarnelGamesInfo{};
        house->varnelGamesInfo->INTER_Capping = capping;
        house->INTER_Capping = capping;
        return house;
    }

    engine::HeadlessBackend backend;  // first: the scene lives in its engine
    engine::MemoryStore store;
    engine::HeadlessPlatform platform;
    scripted::Set providers;
    lumora::log::Sink previousSink;
    std::vector<std::string> logged;
    engine::GameObject* host = nullptr;
    GameManager* gm = nullptr;
};
