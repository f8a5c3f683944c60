#pragma once
// The play-services side bar of the main menu. It follows the sign-in state every frame: signed
// out, the five functions are grey and disabled and a sign-in button shows; signed in, a sign-out one.
#include "engine/Menu.h"
#include "engine/Scene.h"

class GoogleSidebarLayer : public engine::Layer {
public:
    enum ButtonId {
        kMulti = 1,
        kAchieve = 2,
        kLeader = 3,
        kFriends = 4,
        kInvite = 5,
        kSignIn = 6,
        kSignOut = 7,
        kOutside = 8
    };
    static constexpr int kSignInMenuTag = 0;
    static constexpr int kSignOutMenuTag = 1;
    static constexpr float kSlideSeconds = 0.1f;

    static engine::RefPtr<GoogleSidebarLayer> create();

    void sidebar_SlideIn();
    void sidebar_SlideOut();
    bool isShown() const { return m_bShown; }
    void ButtonCallback(engine::MenuItem* item);
    void signChecker(float deltaTime);

    engine::Layer* panel() const { return sidebarPanel.get(); }
    const char* typeName() const override { return "GoogleSidebarLayer"; }

protected:
    ~GoogleSidebarLayer() override;

private:
    GoogleSidebarLayer();
    void setFunctionsEnabled(bool enabled);
    void showSignMenu(bool signedIn);

    engine::RefPtr<engine::Layer> sidebarPanel;
    engine::RefPtr<engine::Menu> sidebarDimMenu;
    engine::RefPtr<engine::MenuItemSprite> multiItem;
    engine::RefPtr<engine::MenuItemSprite> achieveItem;
    engine::RefPtr<engine::MenuItemSprite> leaderItem;
    engine::RefPtr<engine::MenuItemSprite> friendsItem;
    engine::RefPtr<engine::MenuItemSprite> inviteItem;
    bool m_bShown = false;
};
