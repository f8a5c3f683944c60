/*
 * Builds the menu of one card game and leads on to its classic game, its stage select or back to
 * the main menu. The state shared by these steps is m_nowPlayGameKind in hGameControl:
 * sceneWithSubMenu writes it before the layer exists, the constructor reads it for the title, and
 * the start methods derive the next state from it and store that before building the next scene.
 * The review and options popups are added as tagged children, so later code can tell whether one
 * is open.
 */
#include "menus/SubMenuScene.h"

#include "app/PlayState.h"
#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "menus/GameLaunch.h"
#include "menus/MainMenuScene.h"
#include "menus/OptionLayer.h"
#include "menus/PopupFrame.h"
#include "menus/ReviewLayer.h"

namespace {
constexpr int kReviewDue = 3;

// The mode is tested first, so the game table is consulted for menu states alone; for other states
// the result is null and the constructor leaves the title out.
const char* titleFor(_nowPlayGameKind state)
{
    return playModeOf(state) == PlayMode::Menu ? gameTableOf(cardGameOf(state)).title : nullptr;
}
} // namespace

_nowPlayGameKind SubMenuScene::menuStateOf(_cardGameKind game)
{
    // eNowPlay_None here means the game has no menu of its own, so callers get a state they can go
    // to.
    const _nowPlayGameKind menu = playStateOf(game, PlayMode::Menu);
    return menu == eNowPlay_None ? eNowPlay_MainMenu : menu;
}

engine::RefPtr<engine::Scene> SubMenuScene::sceneWithSubMenu(_nowPlayGameKind kind)
{
    // Must come before create(), because the constructor picks the title from this value.
    hGameControl::shareInstance()->m_nowPlayGameKind = kind;
    engine::RefPtr<engine::Scene> scene = engine::Scene::create();
    scene->addChild(create());
    return scene;
}

engine::RefPtr<SubMenuScene> SubMenuScene::create()
{
    return engine::RefPtr<SubMenuScene>(new SubMenuScene());
}

SubMenuScene::SubMenuScene()
{
    hNetworkMessage::SharedInstance()->analytics_ScreenName("MAINMENU");
    hSound::sharedInstand()->Sound_StartBg(hSound::kMenuMusic);

    engine::Director& director = engine::Director::instance();
    m_keyListener = engine::KeyListener::create();
    m_keyListener->onKeyReleased = [this](engine::KeyEvent& event) { onKeyReleased(event); };
    director.eventDispatcher().addKeyListenerWithSceneGraphPriority(m_keyListener, this);

    const engine::Size screen = director.getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    // Pictures that fail to load are left out, and the menu still works without them.
    if (auto background = engine::Sprite::create("global/global_bg_solitaire.webp")) {
        background->setPosition(w / 2, h / 2);
        addChild(background);
    }
    if (auto topBar = engine::Sprite::create("game/game_img_topbarbg.webp")) {
        topBar->setPosition(w / 2, h - 104);
        addChild(topBar);
    }
    auto onPress = [this](engine::MenuItem* item) { MenuCallback(item); };
    auto back = PopupFrame::button("global/global_btn_back.webp", kBack, onPress);
    // MenuCallback switches on the tag, not on the user data that PopupFrame::button fills in, so
    // a button without its tag would not be recognised.
    back->setTag(kBack);
    back->setPosition(0.07f * w, h - 104);
    auto options = PopupFrame::button("menu/mainmenu_btn_option.webp", kOptions, onPress);
    options->setTag(kOptions);
    options->setPosition(0.93f * w, h - 104);
    addChild(PopupFrame::menuAtOrigin({back, options}));

    if (const char* title = titleFor(hGameControl::shareInstance()->m_nowPlayGameKind)) {
        if (auto picture = engine::Sprite::create(title)) {
            // Takes its height from the options button, so title and top buttons stay on one line
            // if that button moves.
            picture->setPosition(w / 2, options->getPositionY());
            addChild(picture);
        }
    }
    auto classic = PopupFrame::button("menu/submenu_btn_classic.webp", kClassic, onPress);
    classic->setTag(kClassic);
    auto stage = PopupFrame::button("menu/submenu_btn_stage.webp", kStage, onPress);
    stage->setTag(kStage);
    // These two have a menu of their own because alignItemsVertically places all items of a menu,
    // and would pull back and options out of the corners.
    auto modes = engine::Menu::createWithItems({classic, stage});
    modes->alignItemsVertically(45);
    modes->setPosition(w / 2, 0.4f * h);
    addChild(modes);

    // The tag lets onKeyReleased see that the review popup is open.
    if (hGameControl::shareInstance()->m_reviewState == kReviewDue) {
        addChild(ReviewLayer::create(), ReviewLayer::kZOrder, kReviewTag);
    }
}

void SubMenuScene::MenuCallback(engine::MenuItem* item)
{
    PopupFrame::playClick();
    switch (item->getTag()) {
    case kBack:
        engine::Director::instance().replaceSceneWithSlide(MainMenuScene::scene(), engine::SlideFrom::Left);
        break;
    case kOptions:
        // Prevents a second options popup from being stacked on one that is still open.
        if (getChildByTag(OptionLayer::kTag) == nullptr) {
            addChild(OptionLayer::create(), OptionLayer::kZOrder, OptionLayer::kTag);
        }
        break;
    case kClassic:
        startClassic();
        break;
    case kStage:
        openStageSelect();
        break;
    default:
        break;
    }
}

void SubMenuScene::startClassic()
{
    hGameControl* control = hGameControl::shareInstance();
    const _nowPlayGameKind playState = classicStateOf(control->m_nowPlayGameKind);
    // No classic state follows from the current one, so the method leaves before changing anything
    // shared.
    if (playState == eNowPlay_None) {
        return;
    }
    // Clears any stage index left from earlier play; it and the play state are set before
    // gameSceneFor builds the scene.
    control->m_stageIndex = -1;
    control->m_nowPlayGameKind = playState;
    if (auto scene = gameSceneFor(playState)) {
        engine::Director::instance().replaceScene(scene);
    }
}

void SubMenuScene::openStageSelect()
{
    hGameControl* control = hGameControl::shareInstance();
    const _nowPlayGameKind playState = stageSelectStateOf(control->m_nowPlayGameKind);
    // As in startClassic, a state with no successor ends here, with the play state and the music
    // untouched.
    if (playState == eNowPlay_None) {
        return;
    }
    control->m_nowPlayGameKind = playState;
    hSound::sharedInstand()->Sound_StopBg();
    if (auto scene = stageSelectScene()) {
        engine::Director::instance().replaceScene(scene);
    }
}

// The back key does what the back button does: a click, then a slide to the main menu from the
// left. While the review popup is open, keys are ignored entirely, without even the click. If the
// options popup is open, it leaves with the scene and its onExit sends the closing code.
void SubMenuScene::onKeyReleased(engine::KeyEvent& event)
{
    // The review popup answers for itself.
    if (getChildByTag(kReviewTag) != nullptr) {
        return;
    }
    PopupFrame::playClick();
    if (event.keyCode() == engine::kKeyCodeBack) {
        engine::Director::instance().replaceSceneWithSlide(MainMenuScene::scene(), engine::SlideFrom::Left);
    }
}
