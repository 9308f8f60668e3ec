/*
 * Checks when a rating prompt may open, which texts it carries, and what happens when the review
 * flow fails. The prompt opens from a delayed coroutine, so the tests run the backend's clock past
 * the delay before looking at the scripted provider. The store, the configuration holder, the
 * language and the service settings outlive a table row, so the loops reset whatever the next row
 * depends on.
 */
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "services/ServiceSettings.h"
#include "settings/StoredKeys.h"

namespace keys = lumora::settings::keys;

namespace {

class Rating : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        review = host->AddComponent<InAppReviewManager>();
        review->controller = {gm, &gm->match};
    }
    InAppReviewManager* review = nullptr;
};

TEST_F(Rating, ThePromptNeedsAWinAConfigurationAndNoEarlierPrompt) {
    struct Row {
        const char* name;
        bool won;
        bool saidLater;
        bool alreadyAsked;
        int capping;  // 0: no configuration holder
        bool prompts;
    };
    // Each row after the first changes one condition of it, so a wrong result points at that
    // condition. A capping of 181 counts as no configuration received, while -1 still lets the
    // prompt through.
    const Row rows[] = {
        {"all conditions hold", true, false, false, 120, true},
        {"did not win", false, false, false, 120, false},
        {"said later", true, true, false, 120, false},
        {"asked on an earlier launch", true, false, true, 120, false},
        {"no configuration arrived", true, false, false, 181, false},
        {"no configuration holder", true, false, false, 0, false},
        {"capping switched off", true, false, false, -1, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The first row leaves the already-asked mark behind, which would silence the last row,
        // and the counter must start afresh to reach 2 again.
        store.DeleteAll();
        providers.prompt.shown = 0;
        if (HouseAds::instance) engine::Destroy(HouseAds::instance->gameObject());
        // The step completes the destruction, so a row with capping 0 really finds no holder and
        // the other rows get a new one.
        backend.Step();
        if (row.capping != 0) {
            auto* holder = engine::GameObject::Create("Config")->AddComponent<HouseAds>();
            holder->INTER_Capping = row.capping;
        }
        gm->match.playerWonLastGame = row.won;
        review->isPlayerSaidRateLater = row.saidLater;
        if (row.alreadyAsked) store.SetInt(keys::IsInAppReviewCalled, 1);
        // Planted so that its absence later proves that the prompt removed it.
        store.SetInt(keys::Rate, 1);
        review->CheckForInAppReview();
        // 0.25 s stays short of the 0.3 s wait, and the further 0.1 s brings the total to 0.35 s,
        // just past it.
        backend.Run(0.25);
        EXPECT_EQ(providers.prompt.shown, 0) << "the prompt waits 0.3 s";
        backend.Run(0.1);
        EXPECT_EQ(providers.prompt.shown, row.prompts ? 1 : 0);
        if (row.prompts) {
            EXPECT_FALSE(gm->match.playerWonLastGame);
            EXPECT_EQ(store.GetInt(keys::IsInAppReviewCalled), 1);
            EXPECT_FALSE(store.HasKey(keys::Rate));
            EXPECT_EQ(store.GetInt(keys::RateCounter), 2);
            // Showing the prompt used up the win, so it is set again; otherwise the missing win
            // would explain why no second prompt comes.
            gm->match.playerWonLastGame = true;
            review->CheckForInAppReview();
            backend.Run(0.5);
            EXPECT_EQ(providers.prompt.shown, 1) << "once per install";
        }
    }
}

TEST_F(Rating, PromptTextsFollowTheLanguage) {
    struct Row {
        const char* language;
        const char* title;
        const char* reject;
    };
    // Italian has no texts of its own and gets the English ones.
    const Row rows[] = {
        {"de", "Magst du unser Spiel?", "Keine"},
        {"tr", "Oyunumuzu beğendiniz mi?", "Hayır"},
        {"fr", "Aimez-vous notre jeu?", "Non"},
        {"es", "¿Te gusta nuestro juego?", "No"},
        {"it", "Do you like our game?", "No"},
    };
    for (const Row& row : rows) {
        Varnel::Localization::Language = row.language;
        // Starting the coroutine directly skips the conditions of CheckForInAppReview, so no win
        // or configuration is needed here.
        engine::StartCoroutine(review, review->ShowRatePrompt());
        backend.Run(0.31);
        EXPECT_EQ(providers.prompt.texts.title, row.title) << row.language;
        EXPECT_EQ(providers.prompt.texts.reject, row.reject) << row.language;
    }
    // The loop ended on Italian, so German is set again before the defaults are filled in, this
    // time without opening a prompt.
    Varnel::Localization::Language = "de";
    review->RatePromptDefaults();
    EXPECT_EQ(review->RB_Rate, "Ja");
    EXPECT_EQ(review->RB_Post, "Später");
}

TEST_F(Rating, ReviewFlowFallsBackToTheStorePage) {
    struct Row {
        const char* requestError;
        const char* launchError;
        bool storePage;
    };
    // An error in either stage, request or launch, opens the store page once and leaves the Rate
    // key set; with neither, no page opens and the key stays absent.
    const Row rows[] = {{"", "", false}, {"PlayStoreNotFound", "", true}, {"", "ErrorLaunching", true}};
    lumora::services::CurrentServiceSettings().storePageUrl = "https://store.example/lumora";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.requestError + std::string("/") + row.launchError);
        platform.openedUrls.clear();
        // Without this the third row would find the Rate key left by the second and pass without
        // having set it.
        store.DeleteAll();
        providers.review.requestError = row.requestError;
        providers.review.launchError = row.launchError;
        review->RequestReview();
        EXPECT_EQ(platform.openedUrls.size(), row.storePage ? 1u : 0u);
        EXPECT_EQ(store.HasKey(keys::Rate), row.storePage);
    }
    EXPECT_TRUE(loggedLine("ERROR:PlayStoreNotFound"));
    lumora::services::CurrentServiceSettings().storePageUrl.clear();
    InAppReviewManager::OpenStorePage();
    EXPECT_TRUE(loggedLine("No store page configured"));
}

}  // namespace
