// One frame of the action system and scheduler with a Spider deal's worth of moving cards.
#include <benchmark/benchmark.h>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/RenderTarget.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

namespace {

engine::RefPtr<engine::Scene> dealScene(int cards)
{
    engine::Director& director = engine::Director::instance();
    director.reset();
    auto scene = engine::Scene::create();
    director.runWithScene(scene);
    // One opaque white texture of 128 * 180 * 4 = 92,160 bytes, shared by all the sprites.
    auto texture = engine::Texture::createWithPixels(128, 180, std::vector<std::uint8_t>(128 * 180 * 4, 255));
    for (int card = 0; card < cards; ++card) {
        auto sprite = engine::Sprite::createWithTexture(texture);
        sprite->setPosition(240, 60);
        scene->addChild(sprite, card);
        // Each card: wait its turn, fly to its column while flipping, then report in.
        const float delay = 0.05f * static_cast<float>(card % 10);
        // Card 13 waits 0.15 s, then flies 0.2 s to x = 24 + 48 * 3 = 168 while its two 0.1 s
        // scalings fill the same time, so a pass lasts 0.35 s, about 21 frames. The zero-length
        // move puts it back at the start so the next flight has a distance to cover, and repeating
        // forever keeps the cards busy however many frames are measured.
        sprite->runAction(engine::RepeatForever::create(engine::Sequence::create({engine::DelayTime::create(delay),
            engine::Spawn::create({engine::MoveTo::create(0.2f, {24.0f + 48.0f * static_cast<float>(card % 10), 600}),
                engine::Sequence::create(
                    {engine::ScaleTo::create(0.1f, 0.2f, 1.0f), engine::ScaleTo::create(0.1f, 1.0f, 1.0f)})}),
            engine::CallFunc::create([] {}), engine::MoveTo::create(0.0f, {240, 60})})));
        // Does nothing when it fires, but gives the scheduler one timer per card to advance.
        sprite->schedule(
            "tick", [](float) {}, 1.0f);
    }
    return scene;
}

void BM_FrameWith104MovingCards(benchmark::State& state)
{
    auto scene = dealScene(104);
    engine::Director& director = engine::Director::instance();
    for (auto _ : state) {
        director.stepFrame(1.0f / 60.0f);
    }
    state.counters["cards"] = 104;
    // Lets go of the running scene so its actions and timers don't carry over into the next
    // benchmark.
    director.reset();
}
BENCHMARK(BM_FrameWith104MovingCards)->Unit(benchmark::kMicrosecond);

void BM_VisitWith104Cards(benchmark::State& state)
{
    auto scene = dealScene(104);
    engine::CountingRenderTarget target;
    for (auto _ : state) {
        // The loop never calls stepFrame, so the time is that of drawing, without advancing
        // actions.
        engine::Director::instance().drawFrame(target);
    }
    benchmark::DoNotOptimize(target.triangleCount());
    engine::Director::instance().reset();
}
BENCHMARK(BM_VisitWith104Cards)->Unit(benchmark::kMicrosecond);

} // namespace
