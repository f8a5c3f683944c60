/*
 * Builds the menu screen and routes its input. Buttons carry their id as a node tag, so one
 * callback serves them all, while the Back key and the back button share a routine that finds open
 * popups by child tag. m_bSceneChange goes up when a sub-menu or a race is about to replace this
 * scene, and from then on buttons, keys and the scheduled check for a ready match do nothing. The
 * constructor also runs the promotion check and the daily bonus, so a popup can already be open
 * when the menu appears.
 */
#include "menus/MainMenuScene.h"

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "menus/DailyBonus.h"
#include "menus/GameExitLayer.h"
#include "menus/GameLaunch.h"
#include "menus/GoogleSidebarLayer.h"
#include "menus/OptionLayer.h"
#include "menus/PopupFrame.h"
#include "menus/ReviewLayer.h"
#include "menus/SubMenuScene.h"
#include "menus/itemHelpLayer.h"
#include "persist/StageTableFormat.h"
#include "promo/CrossManager.h"

namespace {
constexpr int kKoreanLanguage = 1;
constexpr int kReviewDue = 3;
constexpr int kBottomBarZ = 1;
constexpr int kBottomRowZ = 2;
constexpr int kSidebarZ = 3;
constexpr int kDailyBonusZ = 5;
constexpr const char* kJniCheckKey = "MainMenuScene::JniMegCheckFun";

void reportSelect(const char* label)
{
    hNetworkMessage::SharedInstance()->analytics_Event("MAINMENU", "SELECT", label);
}
} // namespace

MainMenuScene::MainMenuScene()
{
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    hGameControl* control = hGameControl::shareInstance();
    network->analytics_ScreenName("MAINMENU");
    // Multiplay depends on this state: the button sends its request only while it is
    // eNowPlay_MainMenu, and NoticeLayer reads it to decide whether accepting an invitation needs
    // a change of scene.
    control->m_nowPlayGameKind = eNowPlay_MainMenu;
    hSound::sharedInstand()->Sound_StartBg(hSound::kMenuMusic);

    engine::Director& director = engine::Director::instance();
    m_keyListener = engine::KeyListener::create();
    m_keyListener->onKeyReleased = [this](engine::KeyEvent& event) { onKeyReleased(event); };
    director.eventDispatcher().addKeyListenerWithSceneGraphPriority(m_keyListener, this);

    const engine::Size screen = director.getVisibleSize();
    if (auto background = engine::Sprite::create("global/global_bg_solitaire.webp")) {
        background->setPosition(screen.width / 2, screen.height / 2);
        addChild(background);
    }
    network->JniMessage(MessageCode::kMenuTick, 0);
    buildButtons();

    // The sidebar has to exist before input arrives, because MenuCallback and backKeyAction use
    // m_pSidebar without testing it.
    m_pSidebar = GoogleSidebarLayer::create();
    addChild(m_pSidebar, kSidebarZ);
    schedule(kJniCheckKey, [this](float deltaTime) { JniMegCheckFun(deltaTime); });
    checkPopUpProcess();

    bonusCheck();

    const bool korean = network->m_language == kKoreanLanguage;
    if (auto title
        = engine::Sprite::create(korean ? "menu/mainmenu_img_titlekr.webp" : "menu/mainmenu_img_title.webp")) {
        title->setPosition(screen.width / 2, 0.79f * screen.height);
        addChild(title);
    }
    // Only the exact value 3 opens the popup; NoticeLayer uses the higher values 4 and 5 when it
    // decides on advertisements.
    if (control->m_reviewState == kReviewDue) {
        addChild(ReviewLayer::create(), ReviewLayer::kZOrder, kReviewPopupTag);
    }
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

void MainMenuScene::buildButtons()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    auto onPress = [this](engine::MenuItem* item) { MenuCallback(item); };
    // The id goes in twice: as the argument of PopupFrame::button and as the node tag.
    // MenuCallback reads the tag, so a button built without this helper would need setTag as well.
    auto tagged = [&](const char* picture, int tag) {
        auto item = PopupFrame::button(picture, tag, onPress);
        item->setTag(tag);
        return item;
    };

    auto games = engine::Menu::createWithItems({tagged("menu/mainmenu_btn_solitaire.webp", kSolitaire),
        tagged("menu/mainmenu_btn_freecell.webp", kFreecell), tagged("menu/mainmenu_btn_spider.webp", kSpider)});
    games->alignItemsHorizontally(15);
    games->setPosition(w / 2, 0.52f * h);
    addChild(games);

    auto services = engine::Menu::createWithItems({tagged("menu/mainmenu_btn_achieve.webp", kAchieve),
        tagged("menu/mainmenu_btn_leader.webp", kLeader), tagged("menu/mainmenu_btn_multi.webp", kMulti)});
    services->alignItemsHorizontally(15);
    services->setPosition(w / 2, 0.29f * h);
    addChild(services);

    if (auto bottomBar = engine::Sprite::create("menu/mainmenu_img_bottom.webp")) {
        // The bar is centred at 0.4 of its own height, so its lowest tenth hangs below the screen
        // edge. A bar 100 high sits at y 40 and reaches down to -10.
        bottomBar->setPosition(w / 2, 0.4f * bottomBar->getContentSize().height);
        addChild(bottomBar, kBottomBarZ);
    }

    auto back = tagged("global/global_btn_back.webp", kBack);
    back->setPosition(0.07f * w, h - 104);
    auto options = tagged("menu/mainmenu_btn_option.webp", kOptions);
    options->setPosition(0.93f * w, h - 104);
    auto banner = tagged("menu/mainmenu_btn_moregame.png", kMoreGamesBanner);
    banner->setPosition(w / 2, 0.14f * h);
    addChild(PopupFrame::menuAtOrigin({back, options, banner}));

    constexpr float kBottomRowY = 27;
    auto more = tagged("more/more_480x800.webp", kMoreGames);
    more->setPosition(0.1f * w, kBottomRowY);
    auto share = tagged("menu/mainmenu_sidebar_share.webp", kShare);
    share->setPosition(0.28f * w, kBottomRowY);
    // The two social buttons share one place, and the choice is made once, when the menu is built.
    // A later change of m_bShowYoutube shows up in the next MainMenuScene.
    const bool youtube = hGameControl::shareInstance()->m_bShowYoutube;
    auto social = youtube ? tagged("menu/mainmeu_btn_youtube_480x800.webp", kYoutube)
                          : tagged("menu/mainmenu_btn_facebook.webp", kFacebook);
    social->setPosition(0.5f * w, kBottomRowY);
    addChild(PopupFrame::menuAtOrigin({more, share, social}), kBottomRowZ);

    auto review = tagged("menu/mainmenu_btn_review.webp", kReview);
    review->setPosition(0.72f * w, kBottomRowY);
    addChild(PopupFrame::menuAtOrigin({review}), kBottomRowZ, kReviewMenuTag);

    auto sidebarButton = tagged("menu/mainmenu_sidebar_control.webp", kSidebar);
    sidebarButton->setPosition(0.9f * w, kBottomRowY);
    addChild(PopupFrame::menuAtOrigin({sidebarButton}), kBottomRowZ, kSidebarMenuTag);
}

// Compares today with the saved day and stores what decideDailyBonus returns. FirstStart saves
// just the day, Capped just the item count, Given both, and SameDay nothing.
void MainMenuScene::bonusCheck()
{
    hGameControl* control = hGameControl::shareInstance();
    const std::string today = bonusDayText(localToday());
    control->m_pToday = today;
    const BonusDecision decision = decideDailyBonus(today, control->m_pSaveDay, control->m_itemNum);
    // The day is compared as text but saved as a number, hence this second form.
    const int todayNumber = persist::parseLeadingInt(today);
    switch (decision.outcome) {
    case BonusOutcome::FirstStart:
        control->etcGameData_Save(eSaveKind_SaveDay, todayNumber);
        break;
    case BonusOutcome::SameDay:
        break;
    case BonusOutcome::Capped:
        control->etcGameData_Save(eSaveKind_ItemNum, decision.itemNum);
        break;
    case BonusOutcome::Given:
        control->etcGameData_Save(eSaveKind_SaveDay, todayNumber);
        control->etcGameData_Save(eSaveKind_ItemNum, decision.itemNum);
        // Both saves come before the popup, so the bonus counts even if the popup can't be
        // created.
        if (auto popupLayer = itemHelpLayer::createWithItemHelp(eItemHelp_Get)) {
            addChild(popupLayer, kDailyBonusZ, kDailyBonusTag);
        }
        break;
    }
}

void MainMenuScene::MenuCallback(engine::MenuItem* item)
{
    // While the options or the exit dialog is open, the menu's buttons are dead, so a second copy
    // of either can't be stacked from here.
    if (m_bSceneChange || getChildByTag(kOptionsTag) != nullptr || getChildByTag(kExitTag) != nullptr) {
        return;
    }
    PopupFrame::playClick();
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    switch (item->getTag()) {
    case kSolitaire:
    case kFreecell:
    case kSpider:
        openSubMenu(item->getTag());
        break;
    case kAchieve:
        reportSelect("MAIN_ACHIEVEMENTS");
        network->JniMessage(MessageCode::kAchievements, 0);
        break;
    case kLeader:
        reportSelect("MAIN_LEADERBOARDS");
        network->JniMessage(MessageCode::kLeaderBoards, 0);
        break;
    case kMulti:
        // Clearing m_bMultiReady discards a ready signal left from earlier, so JniMegCheckFun
        // waits for a new one before it opens a race.
        if (hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_MainMenu) {
            reportSelect("MAIN_MULTIPLAY");
            network->JniMessage(MessageCode::kMultiPlay, 0);
            network->m_bMultiReady = false;
        }
        break;
    case kBack:
        backKeyAction();
        break;
    case kOptions:
        addChild(OptionLayer::create(), OptionLayer::kZOrder, kOptionsTag);
        break;
    case kMoreGames:
    case kMoreGamesBanner:
        openMoreGames();
        break;
    case kShare:
        reportSelect("SHARED");
        network->JniMessage(MessageCode::kShare, 0);
        break;
    case kYoutube:
        reportSelect("YOUTUBE");
        network->JniMessage(MessageCode::kVideoChannel, 0);
        break;
    case kFacebook:
        reportSelect("FACEBOOK");
        network->JniMessage(MessageCode::kSocial, 0);
        break;
    case kReview:
        reportSelect("REVIEW");
        network->JniMessage(PopupFrame::kCodeReview, 0);
        break;
    case kSidebar:
        reportSelect("GOOGLEGAME");
        m_pSidebar->sidebar_SlideIn();
        break;
    case kCrossOk:
        cross_ok();
        break;
    case kCrossClose:
        cross_close();
        break;
    default:
        break;
    }
}

void MainMenuScene::openSubMenu(int button)
{
    // Raised before the slide starts, so that a second press, a key or a ready match can't begin
    // another scene change during it.
    m_bSceneChange = true;
    // Any id other than solitaire or freecell ends up as spider; MenuCallback passes only those
    // three ids.
    const _nowPlayGameKind menu = button == kSolitaire ? eNowPlay_SolitaireMenu
        : button == kFreecell                          ? eNowPlay_FreecellMenu
                                                       : eNowPlay_SpiderMenu;
    engine::Director::instance().replaceSceneWithSlide(SubMenuScene::sceneWithSubMenu(menu), engine::SlideFrom::Right);
}

void MainMenuScene::openMoreGames()
{
    // No promotion scene is ever delivered here, so the more-games request goes to the Java side.
    reportSelect("MAIN_MOREGAME");
    hNetworkMessage::SharedInstance()->JniMessage(MessageCode::kMoreGamesFallback, 0);
}

void MainMenuScene::onKeyReleased(engine::KeyEvent& event)
{
    // Open options or an open exit dialog do not block keys as they block buttons in MenuCallback,
    // since Back is what closes them.
    if (m_bSceneChange) {
        return;
    }
    PopupFrame::playClick();
    if (event.keyCode() == engine::kKeyCodeBack) {
        backKeyAction();
    }
}

// Handles one thing per press, in a fixed order: promotion, bonus, exit dialog, review, options,
// sidebar. Only when none of them is open does it add the exit dialog. With the bonus popup over a
// shown sidebar, the first press removes the bonus, the second slides the sidebar out and the
// third asks about leaving. A new popup needs its own branch here, placed before whatever it
// covers.
void MainMenuScene::backKeyAction()
{
    hNetworkMessage::SharedInstance()->JniMessage(MessageCode::kMainMenuBack, 0);
    if (engine::Node* promotion = getChildByTag(kPromotionTag)) {
        promotion->removeFromParent();
        cross_close();
        return;
    }
    if (engine::Node* bonus = getChildByTag(kDailyBonusTag)) {
        bonus->removeFromParent();
        return;
    }
    // The exit and review popups are removed from outside, without their own buttons, so the
    // closed code has to be sent here. The bonus popup above goes without one.
    if (engine::Node* exitDialog = getChildByTag(kExitTag)) {
        exitDialog->removeFromParent();
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
        return;
    }
    if (engine::Node* review = getChildByTag(kReviewPopupTag)) {
        review->removeFromParent();
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
        return;
    }
    // The cast gives access to closePopup() and yields null when no options layer is open, so the
    // search moves on to the sidebar.
    if (auto* options = dynamic_cast<OptionLayer*>(getChildByTag(kOptionsTag))) {
        // Every way of closing the options sends 81 with argument 1.
        options->closePopup();
        return;
    }
    if (m_pSidebar->isShown()) {
        m_pSidebar->sidebar_SlideOut();
        return;
    }
    addChild(GameExitLayer::create(), GameExitLayer::kZOrder, kExitTag);
}

void MainMenuScene::JniMegCheckFun(float)
{
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    // During a scene change the ready flag is left as it is, not consumed.
    if (!network->m_bMultiReady || m_bSceneChange) {
        return;
    }
    // Cleared before the attempt, so one signal leads to one try even when no race scene comes
    // back. Otherwise each later call would try again.
    network->m_bMultiReady = false;
    hGameControl* control = hGameControl::shareInstance();
    // The state moves to the race before its scene is requested. If none is returned it must go
    // back to eNowPlay_MainMenu, or the multiplay button would stop sending requests.
    control->m_nowPlayGameKind = eNowPlay_SolitaireMulti;
    if (auto race = gameSceneFor(eNowPlay_SolitaireMulti)) {
        m_bSceneChange = true;
        engine::Director::instance().replaceScene(race);
    } else {
        // No race scene to open yet: stay on the menu.
        control->m_nowPlayGameKind = eNowPlay_MainMenu;
    }
}

// Runs when the menu is built and again whenever a promotion closes. The old popup is removed
// first, so nothing tagged kPromotionTag outlives the check. With the manager off, it sends the
// menu tick and turns promotion downloads off.
void MainMenuScene::checkPopUpProcess()
{
    removeChildByTag(kPromotionTag);
    CrossManager* promotion = CrossManager::getInstance();
    if (promotion->isOn()) {
        // Nothing is delivered to show on this platform; isOn() stays false.
        return;
    }
    PopupFrame::sendCode(MessageCode::kMenuTick);
    promotion->setDownloadEnabled(false);
}

void MainMenuScene::cross_ok()
{
    // Reached only from a promotion popup, which this platform never shows.
}

void MainMenuScene::cross_close()
{
    checkPopUpProcess();
}

void MainMenuScene::marketButtonCallback()
{
    // The same code serves as both the message and its argument.
    PopupFrame::sendCode(MessageCode::kPromotion, MessageCode::kPromotion);
}
