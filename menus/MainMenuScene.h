#pragma once
// The main menu: the three games, play services, options, promotion and the exit dialog; it also
// hands out the daily item bonus and starts a two-player match when one is ready.
#include "engine/EventDispatcher.h"
#include "engine/Menu.h"
#include "engine/Scene.h"

class GoogleSidebarLayer;

class MainMenuScene : public engine::Layer {
public:
    enum ButtonId {
        kMulti = 2,
        kAchieve = 3,
        kLeader = 4,
        kSolitaire = 5,
        kFreecell = 6,
        kSpider = 7,
        kSidebar = 10,
        kMoreGames = 11,
        kMoreGamesBanner = 12,
        kShare = 13,
        kFacebook = 14,
        kReview = 15,
        kOptions = 16,
        kBack = 17,
        kCrossOk = 27,
        kCrossClose = 28,
        kYoutube = 29,
    };
    // Child tags the Back key looks up.
    static constexpr int kOptionsTag = 16;
    static constexpr int kExitTag = 19;
    static constexpr int kPromotionTag = 27;
    static constexpr int kReviewMenuTag = 100;
    static constexpr int kSidebarMenuTag = 102;
    static constexpr int kReviewPopupTag = 103;
    static constexpr int kDailyBonusTag = 104;

    static engine::RefPtr<engine::Scene> scene();
    static engine::RefPtr<MainMenuScene> create();

    void bonusCheck();
    void MenuCallback(engine::MenuItem* item);
    void JniMegCheckFun(float deltaTime);
    void checkPopUpProcess();
    void cross_ok();
    void cross_close();
    void marketButtonCallback();

    bool isSceneChangeStarted() const { return m_bSceneChange; }
    GoogleSidebarLayer* sidebar() const { return m_pSidebar.get(); }
    const char* typeName() const override { return "MainMenuScene"; }

private:
    MainMenuScene();
    void buildButtons();
    void onKeyReleased(engine::KeyEvent& event);
    void backKeyAction();
    void openSubMenu(int button);
    void openMoreGames();

    engine::RefPtr<engine::KeyListener> m_keyListener;
    bool m_bSceneChange = false;
    engine::RefPtr<GoogleSidebarLayer> m_pSidebar;
};
