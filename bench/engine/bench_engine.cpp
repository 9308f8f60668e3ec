// Frame cost of a table-sized headless scene: 150 images, 40 texts, 100
// running tweens and 20 running routines. Run with
//   bench_engine --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// and read the median line.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Components.h"
#include "engine/Routine.h"
#include "engine/Tween.h"
#include "engine/headless/HeadlessBackend.h"

using namespace engine;

namespace {

// Carries no data or behaviour of its own; it only gives the blinking routines a component to be
// started on.
struct Ticker : Component {};

// Never returns, so a started routine stays in the load for the whole measurement. Each pass flips
// the alpha around the 0.5 threshold: 1.0 becomes 0.4, and 0.4 becomes 1.0 on the next pass. The
// image pointer is used after every wait, so the image must outlive the routine.
Routine Blink(Image* image) {
    for (;;) {
        image->color.a = image->color.a > 0.5f ? 0.4f : 1.0f;
        co_await WaitForSeconds{0.1};
        co_await NextFrame{};
    }
}

// The backend is a member so that it exists before the constructor body registers the sprite and
// creates objects. The card pointers are plain references for picking targets by index.
struct TableScene {
    HeadlessBackend backend;
    std::vector<GameObject*> cards;

    TableScene() {
        SpritePtr face = Sprites().AddSolid("bench_face", 64, 96, 240, 240, 240);
        GameObject* table = GameObject::Create("Table");
        table->SetSize({kCanvasWidth, kCanvasHeight});
        // Cards in three rows under row objects, like the rack.
        for (int row = 0; row < 3; ++row) {
            GameObject* r = GameObject::Create("Row_" + std::to_string(row), table);
            for (int i = 0; i < 50; ++i) {
                GameObject* c = GameObject::Create("Card_" + std::to_string(row * 50 + i), r);
                auto* img = c->AddComponent<Image>();
                img->sprite = face;
                img->SetNativeSize();
                c->SetLocalPosition({-900.0f + i * 36.0f, -300.0f + row * 200.0f});
                // Filled row by row, so card i of a row sits at row * 50 + i; the tweens and
                // routines below rely on that order.
                cards.push_back(c);
            }
        }
        for (int i = 0; i < 40; ++i) {
            GameObject* t = GameObject::Create("Label_" + std::to_string(i), table);
            auto* text = t->AddComponent<Text>();
            text->text = "Sıra sizde değil! " + std::to_string(i);
            t->SetLocalPosition({-800.0f + (i % 10) * 160.0f, 400.0f - (i / 10) * 40.0f});
        }
        for (int i = 0; i < 100; ++i) {
            GameObject* c = cards[static_cast<size_t>(i)];
            if (i % 2 == 0) {
                // Durations run from 0.5 s to 1.48 s, so the moves drift out of step instead of
                // all turning in one frame. Endless loops keep the tween count steady.
                tween::LocalMoveY(c, c->localPosition().y + 40.0f, 0.5f + 0.01f * i)
                    .SetLoops(-1, LoopType::Yoyo);
            } else {
                tween::Rotate(c, 30.0f, 0.7f).SetLoops(-1, LoopType::Yoyo);
            }
        }
        auto* owner = table->AddComponent<Ticker>();
        for (int i = 0; i < 20; ++i) {
            // Cards 100 to 119 open the third row, which no tween touches.
            StartCoroutine(owner,
                           Blink(cards[static_cast<size_t>(100 + i)]->GetComponent<Image>()));
        }
        backend.Run(1.0);  // warm: caches, first starts
    }
};

void BM_TableFrame(benchmark::State& state) {
    TableScene scene;
    for (auto _ : state) scene.backend.Step(1.0 / 60.0);
    state.counters["tweens"] = tween::ActiveCount();
}
BENCHMARK(BM_TableFrame)->Unit(benchmark::kMicrosecond);

// What a renderer pays on top: walking the scene into a draw list.
void BM_TableFrameAndDrawList(benchmark::State& state) {
    TableScene scene;
    std::vector<DrawItem> items;
    for (auto _ : state) {
        scene.backend.Step(1.0 / 60.0);
        scene.backend.engine().CollectDrawList(items);
        benchmark::DoNotOptimize(items.data());
    }
    state.counters["drawables"] = static_cast<double>(items.size());
}
BENCHMARK(BM_TableFrameAndDrawList)->Unit(benchmark::kMicrosecond);

// A pointer move over the full table: raycast plus enter/exit bookkeeping.
void BM_PointerMove(benchmark::State& state) {
    TableScene scene;
    float x = 100;
    for (auto _ : state) {
        // Steps 100, 107 and so on up to 1801, the first value past 1800, then starts again at
        // 100.
        x = x > 1800 ? 100 : x + 7;
        // Fed before the step, so the time includes a whole table frame as well as the pointer
        // work.
        Input::FeedPointerMove({x, 540});
        scene.backend.Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_PointerMove)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
