#pragma once
// A game's menu between the main menu and play: classic, stage, back and options. The play state
// it is built with (Klondike, FreeCell or Spider menu) decides the title and where buttons lead.
#include "app/GameEnums.h"
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

class SubMenuScene : public engine::Layer {
public:
    enum ButtonId { kBack = 0, kOptions = 1, kClassic = 4, kStage = 5 };
    static constexpr int kReviewTag = 10;

    // Sets the play state to `kind` and builds the scene; every way back to a game's menu comes here.
    static engine::RefPtr<engine::Scene> sceneWithSubMenu(_nowPlayGameKind kind);
    static engine::RefPtr<SubMenuScene> create();
    // The menu state of a card game: eNowPlay_MainMenu for none.
    static _nowPlayGameKind menuStateOf(_cardGameKind game);

    void MenuCallback(engine::MenuItem* item);
    const char* typeName() const override { return "SubMenuScene"; }

private:
    SubMenuScene();
    void onKeyReleased(engine::KeyEvent& event);
    void startClassic();
    void openStageSelect();

    engine::RefPtr<engine::KeyListener> m_keyListener;
};
