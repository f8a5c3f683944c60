/*
 * Shows a centred logo while a one-second timer runs, then hands over to the main menu. The
 * constructor builds the picture, tells the Java side that the intro has started and readies the
 * promotion manager before it schedules the timer. The timer's handler sends two messages on each
 * tick, counts, and swaps the scene on the last one.
 */
#include "menus/IntroScene.h"

#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "menus/MainMenuScene.h"
#include "promo/CrossManager.h"

namespace {
constexpr const char* kTickKey = "IntroScene::tick";
constexpr int kTicksOnScreen = 2;
} // namespace

IntroScene::IntroScene()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    addChild(engine::LayerColor::create({255, 255, 255, 255}), -1);
    if (auto logo = engine::Sprite::create("intro/intro_img_ci.png")) {
        logo->setPosition(screen.width / 2, screen.height / 2);
        addChild(logo);
    }
    hNetworkMessage::SharedInstance()->JniMessage(MessageCode::kIntroStarts, 0);
    CrossManager* promotion = CrossManager::getInstance();
    promotion->registerAppName("Orvanta");
    promotion->checkPushTopic();
    schedule(
        kTickKey, [this](float deltaTime) { tick(deltaTime); }, 1.0f);
}

engine::RefPtr<IntroScene> IntroScene::create()
{
    return engine::RefPtr<IntroScene>(new IntroScene());
}

engine::RefPtr<engine::Scene> IntroScene::scene()
{
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

void IntroScene::tick(float)
{
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    network->JniMessage(MessageCode::kMenuTick, 0);
    network->JniMessage(MessageCode::kDialogClosed, 0);
    ++m_tickCount;
    // At one second a tick, m_tickCount goes 1, 2 and the swap comes on the second tick. Stopping
    // the timer first and testing for equality keeps the main menu from being created twice.
    if (m_tickCount == kTicksOnScreen) {
        unschedule(kTickKey);
        CrossManager* promotion = CrossManager::getInstance();
        if (promotion->hasPromotionScene()) {
            // The promotion scene would take over here; none is delivered on this platform.
            promotion->setDownloadEnabled(false);
        }
        engine::Director::instance().replaceScene(MainMenuScene::scene());
    }
}
