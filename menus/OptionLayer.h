#pragma once
// The settings popup of the main menu and the sub-menus: sound, home-cell side, review,
// information and push notifications.
#include "engine/Menu.h"
#include "engine/Scene.h"

class OptionLayer : public engine::Layer {
public:
    enum ButtonId {
        kSoundOn = 0,
        kSoundOff = 1,
        kReview = 2,
        kHomeLeft = 3,
        kHomeRight = 4,
        kInfo = 5,
        kClose = 6,
        kPush = 7
    };
    // Tag and z-order on the menus that open it.
    static constexpr int kTag = 16;
    static constexpr int kZOrder = 4;

    static engine::RefPtr<OptionLayer> create();
    void ButtonCallback(engine::MenuItem* item);
    void changeNotiConfig();
    // Removes the popup; every way of closing it sends 81 with argument 1.
    void closePopup();
    // Leaving the screen with the popup open closes it too.
    void onExit() override;
    const char* typeName() const override { return "OptionLayer"; }

private:
    OptionLayer();
    void showHomeSide(int homeCellPosition);

    engine::RefPtr<engine::MenuItemSprite> homeRightItem;
    engine::RefPtr<engine::MenuItemSprite> homeLeftItem;
    engine::RefPtr<engine::MenuItemSprite> soundItem;
    engine::RefPtr<engine::MenuItemSprite> pushItem;
    bool m_bClosed = false;
};
