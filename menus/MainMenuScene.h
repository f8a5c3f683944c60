#pragma once
// The main menu: the three games, play services, options, promotion and the exit dialog.
#include "engine/Scene.h"

class MainMenuScene : public engine::Layer {
public:
    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<MainMenuScene> create();
    const char* typeName() const override { return "MainMenuScene"; }

private:
    MainMenuScene();
};
