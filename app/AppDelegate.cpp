/*
 * Carries the app through launch, background and foreground. Launch sets up the director, loads
 * hGameControl and installs the menu hooks before the first scene is chosen and run, since that
 * choice reads the loaded control. Background and foreground pause and resume the director and the
 * music, then pass the event to the registered game, if there is one.
 */
#include "app/AppDelegate.h"

#include "app/RunningGame.h"
#include "app/hGameControl.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Audio.h"
#include "engine/Director.h"
#include "engine/Files.h"
#include "engine/Scene.h"
#include "menus/AgreeLayer.h"
#include "menus/IntroScene.h"
#include "menus/MenusSetup.h"

namespace {
constexpr int kKoreanLanguage = 1;
} // namespace

AppDelegate& AppDelegate::instance()
{
    static AppDelegate* application = new AppDelegate();
    return *application;
}

engine::RefPtr<engine::Scene> AppDelegate::chooseFirstScene()
{
    hGameControl* control = hGameControl::shareInstance();
    if (control->m_bAgree || hNetworkMessage::SharedInstance()->m_language != kKoreanLanguage) {
        return IntroScene::scene();
    }
    // The file counts as consent too, and is carried over into the saved data before the intro
    // opens.
    if (engine::Files::exists(control->m_writablePath + "agreed_person.dat")) {
        control->etcGameData_Save(eSaveKind_Agree, 1);
        return IntroScene::scene();
    }
    return AgreeLayer::createScene();
}

void AppDelegate::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::instance();
    director.setDisplayStats(false);
    director.setAnimationInterval(1.0f / 60.0f);
    // Exact fit: the 480 x 800 design space is stretched to the whole screen.
    director.setDesignResolution({480, 800});
    // Called for its effect: the first call creates the control and loads the saves.
    hGameControl::shareInstance();
    installMenuHooks();
    director.runWithScene(chooseFirstScene());
    m_launched = true;
}

void AppDelegate::applicationDidEnterBackground()
{
    engine::Director::instance().pause();
    engine::audioEngine().pauseMusic();
    hGameControl* control = hGameControl::shareInstance();
    // The countdown does not write its single ticks, so the remainder is stored here.
    control->etcGameData_Save(eSaveKind_ItemDelayTime, control->m_itemDelayTime);
    if (RunningGame* game = runningGame()) {
        game->onAppBackground();
    }
}

void AppDelegate::applicationWillEnterForeground()
{
    engine::Director::instance().resume();
    engine::audioEngine().resumeMusic();
    hGameControl* control = hGameControl::shareInstance();
    // The countdown may still be scheduled; startItemDelay then keeps it.
    if (control->m_itemDelayTime > 0) {
        control->startItemDelay();
    }
    if (RunningGame* game = runningGame()) {
        game->onAppForeground();
    }
}
