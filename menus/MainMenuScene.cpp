#include "menus/MainMenuScene.h"

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

namespace {
constexpr int kCodeMainMenuBuilt = 82;
} // namespace

MainMenuScene::MainMenuScene()
{
    hNetworkMessage::SharedInstance()->analytics_ScreenName("MAINMENU");
    hGameControl::shareInstance()->m_nowPlayGameKind = eNowPlay_MainMenu;
    hSound::sharedInstand()->Sound_StartBg("sound/01.ogg");

    const engine::Size screen = engine::Director::instance().getVisibleSize();
    if (auto background = engine::Sprite::create("global/global_bg_solitaire.webp")) {
        background->setPosition(screen.width / 2, screen.height / 2);
        addChild(background, -1);
    }
    if (auto title = engine::Sprite::create("menu/mainmenu_img_title.webp")) {
        title->setPosition(screen.width / 2, screen.height * 0.8f);
        addChild(title);
    }
    hNetworkMessage::SharedInstance()->JniMessage(kCodeMainMenuBuilt, 0);
}

engine::RefPtr<MainMenuScene> MainMenuScene::create()
{
    return engine::RefPtr<MainMenuScene>(new MainMenuScene());
}

engine::RefPtr<engine::Scene> MainMenuScene::scene()
{
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}
