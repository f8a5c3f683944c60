#pragma once
// The quit question of the main menu's Back key.
#include "engine/Menu.h"
#include "engine/Scene.h"

class GameExitLayer : public engine::Layer {
public:
    enum ButtonId { kYes = 10, kNo = 11, kMoreGames = 12 };
    static constexpr int kTag = 19;
    static constexpr int kZOrder = 4;

    static engine::RefPtr<GameExitLayer> create();
    void ButtonCallback(engine::MenuItem* item);
    const char* typeName() const override { return "GameExitLayer"; }

private:
    GameExitLayer();
    bool m_bQuitting = false;
};

// Ends the game: music and effects stopped, the engine's loop ended. Settings are written as they
// change, so nothing is left to save.
void quitGame();
