#pragma once
// The publisher logo on white for two seconds, then the main menu.
#include "engine/Scene.h"

class IntroScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<IntroScene> create();

    int tickCount() const { return m_tickCount; }
    const char* typeName() const override { return "IntroScene"; }

private:
    IntroScene();
    void tick(float deltaTime);
    int m_tickCount = 0;
};
