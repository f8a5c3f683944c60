#pragma once
// Each engine test starts from an empty director: no scene, listeners, schedules or actions.
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::instance().reset();
        engine::Files::instance().setAssetRoots({ORVANTA_TEST_ASSETS});
    }
    void TearDown() override { engine::Director::instance().reset(); }

    // Makes the scene the running one, as the next frame would.
    engine::RefPtr<engine::Scene> runScene()
    {
        auto scene = engine::Scene::create();
        engine::Director::instance().runWithScene(scene);
        engine::Director::instance().stepFrame(0);
        return scene;
    }

    static void frames(int count, float seconds = 1.0f / 60.0f)
    {
        for (int frame = 0; frame < count; ++frame) {
            engine::Director::instance().stepFrame(seconds);
        }
    }

    // A plain sprite of width x height points, no file needed.
    static engine::RefPtr<engine::Sprite> sprite(int width, int height, std::uint8_t red = 255)
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width * 2) * height * 2 * 4, 255);
        for (std::size_t index = 0; index < pixels.size(); index += 4) {
            pixels[index] = red;
        }
        return engine::Sprite::createWithTexture(engine::Texture::createWithPixels(width * 2, height * 2, pixels));
    }
};
