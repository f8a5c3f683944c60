#pragma once
// The pause popup over a game: sound, and by play state menu, new game, retry or stage select.
#include "app/GameEnums.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

class PauseLayer : public engine::Layer {
public:
    enum ButtonId { kClose = 1, kSoundOn = 3, kSoundOff = 4, kStageSelect = 5, kNewGame = 6, kMenu = 7, kRetry = 8 };
    // Where the HUD and the FreeCell scene put it.
    static constexpr int kZOrderFromHud = 500;
    static constexpr int kZOrderFromFreecell = 600;

    static engine::RefPtr<PauseLayer> create();
    void ButtonCallback(engine::MenuItem* item);
    const char* typeName() const override { return "PauseLayer"; }

private:
    PauseLayer();
    void confirm(_nationWord word);
    void closePopup();

    _nowPlayGameKind playState;
    engine::RefPtr<engine::MenuItemSprite> soundItem;
    bool isLocked = false;
};
