/*
 * Builds and runs the parts the end-of-game popups share: dimmed backdrop, pictures, button rows,
 * record badge and the handling of a press. A form's init fills the layer, and its buttons appear
 * later through showButtonRow and fadeInShareMenu. A press travels from the menu item through
 * buttonCallback, which reads the id stored by result_parts::button, to pressButton, while the
 * Back key enters pressButton directly. There the press either acts on the running game scene and
 * closes the popup, schedules a scene change, or just sends a message. Once a scene change is
 * pending, m_leaving blocks further presses.
 */
#include "results/ResultLayer.h"

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "games/GameSceneActions.h"
#include "menus/MainMenuScene.h"
#include "menus/ReviewLayer.h"
#include "menus/SubMenuScene.h"
#include "results/ResultLayerParts.h"

namespace rr = result_rules;

namespace {
constexpr const char* kLeaveKey = "ResultLayer::leave";
constexpr float kLeaveDelay = 0.5f;
constexpr float kShareBob = 12.0f;
constexpr float kShareBobSeconds = 1.2f;
constexpr float kFadeSeconds = 0.3f;
constexpr unsigned kNextStagePulses = 60;
} // namespace

ResultLayer::ResultLayer()
{
    // This runs before init, so the flag is cleared whichever form is built, and stays cleared
    // even if init then fails.
    hGameControl::shareInstance()->m_bAutoCompleting = false;
}

ResultLayer::~ResultLayer()
{
    // The classic count is scheduled under this key with a callback that captures `this`, so it
    // must not outlive the layer.
    unschedule(result_parts::kCountKey);
}

engine::RefPtr<ResultLayer> ResultLayer::createWithClassicMode(int backCount, int playTime, int moveCount)
{
    engine::RefPtr<ResultLayer> layer(new ResultLayer());
    // The layer is held by the local reference during init; if init returns false that reference
    // is dropped here and the caller gets null.
    return layer->initWithClassicMode(backCount, playTime, moveCount) ? layer : nullptr;
}

engine::RefPtr<ResultLayer> ResultLayer::createWithStageMode(int playTime)
{
    engine::RefPtr<ResultLayer> layer(new ResultLayer());
    return layer->initWithStageMode(playTime) ? layer : nullptr;
}

engine::RefPtr<ResultLayer> ResultLayer::createWithMultiGameMode(_gameResult result, int myScore, int enemyScore)
{
    engine::RefPtr<ResultLayer> layer(new ResultLayer());
    return layer->initWithMultiGameMode(result, myScore, enemyScore) ? layer : nullptr;
}

// Call this before adding the pictures, which share the default z order and must end up above the
// dimmers. The two shades add up: at alpha 120 each lets 135/255 of the table through, so both
// together leave about 28% of it visible.
void ResultLayer::addFrame(std::uint8_t alpha)
{
    // Each dimmer is the only item of a menu, so together they swallow every touch meant for the table.
    for (int dimmer = 0; dimmer < 2; ++dimmer) {
        auto shade = engine::LayerColor::create({0, 0, 0, alpha});
        auto item = engine::MenuItemSprite::create(shade, nullptr, nullptr, [](engine::MenuItem*) {});
        addChild(engine::Menu::createWithItems({item}));
    }
}

void ResultLayer::addSprite(const std::string& file, float x, float y)
{
    // A picture that cannot be created is skipped, and the rest of the popup is still built.
    if (auto sprite = engine::Sprite::create(file)) {
        sprite->setPosition(x, y);
        addChild(sprite);
    }
}

// The button is built invisible along with the rest of the form and stays so until fadeInShareMenu
// runs. If its picture is missing, shareMenu stays null.
void ResultLayer::addShareButton(float x, float y)
{
    auto share
        = result_parts::button(rr::eResultButton_Share, [this](engine::MenuItem* item) { buttonCallback(item); });
    if (!share) {
        return;
    }
    share->setPosition(x, y);
    // The two moves cancel out, 12 up and 12 down over 2.4 seconds, so the endless repeat does not
    // make the button drift.
    auto bob = engine::Sequence::create({engine::MoveBy::create(kShareBobSeconds, {0, kShareBob}),
        engine::MoveBy::create(kShareBobSeconds, {0, -kShareBob})});
    share->runAction(engine::RepeatForever::create(bob));
    auto menu = engine::Menu::createWithItems({share});
    // With the menu at the origin, the x and y given to the item are positions in this layer.
    menu->setPosition(0, 0);
    // The opacity is set on the menu, not on the item; cascading carries it down, so one FadeIn on
    // the menu reveals the button.
    menu->setCascadeOpacityEnabled(true);
    menu->setOpacity(0);
    // A plain pointer is enough because addChild below makes the layer the menu's owner.
    shareMenu = menu.get();
    addChild(menu, kZButtons);
}

void ResultLayer::fadeInShareMenu()
{
    // Null here means that no share button was added, or that its picture was missing.
    if (shareMenu != nullptr) {
        shareMenu->runAction(engine::FadeIn::create(kFadeSeconds));
    }
}

// The row is built at the moment it should appear, not hidden in advance. Buttons keep the order
// of the list, and one without a picture is left out before alignment, so the others close the gap
// and stay centred.
void ResultLayer::showButtonRow(const std::vector<rr::ResultButton>& buttons, float spacing, float centreY)
{
    std::vector<engine::RefPtr<engine::MenuItem>> items;
    for (const rr::ResultButton id : buttons) {
        auto item = result_parts::button(id, [this](engine::MenuItem* pressed) { buttonCallback(pressed); });
        if (!item) {
            continue;
        }
        if (id == rr::eResultButton_NextStage) {
            // Shown at once, and it keeps beckoning.
            auto pulse = engine::Sequence::create(
                {engine::ScaleTo::create(0.3f, 0.97f, 1.03f), engine::ScaleTo::create(0.3f, 1.03f, 0.97f)});
            // One pulse takes 0.6 seconds, so 60 of them last 36 seconds. The last one ends at
            // 1.03 by 0.97, not at the natural size.
            item->runAction(engine::Repeat::create(pulse, kNextStagePulses));
        } else {
            item->setOpacity(0);
            item->runAction(engine::FadeIn::create(kFadeSeconds));
        }
        items.push_back(item);
    }
    auto menu = engine::Menu::createWithItems(items);
    menu->alignItemsHorizontally(spacing);
    menu->setPosition(engine::Director::instance().getVisibleSize().width / 2, centreY);
    addChild(menu, kZButtons);
}

void ResultLayer::newRecordAni(float x, float y, int pulses)
{
    auto badge = engine::Sprite::create("result/result_img_new.webp");
    if (!badge) {
        return;
    }
    badge->setPosition(x, y);
    auto pulse = engine::Sequence::create(
        {engine::ScaleTo::create(0.3f, 1.1f, 0.9f), engine::ScaleTo::create(0.3f, 0.9f, 1.0f)});
    // A pulse ends at 0.9 by 1.0, so the closing ScaleTo brings the badge back to its true
    // proportions. With 5 pulses the whole run takes 5 * 0.6 + 0.3 = 3.3 seconds.
    badge->runAction(engine::Sequence::create(
        {engine::Repeat::create(pulse, static_cast<unsigned>(pulses)), engine::ScaleTo::create(0.3f, 1.0f)}));
    addChild(badge, kZButtons);
}

void ResultLayer::addReviewPopup()
{
    if (auto review = ReviewLayer::create()) {
        // The tag is what lets isDestroyPopup find and close this popup later.
        addChild(review, kZReviewPopup, kTagReviewPopup);
    }
}

void ResultLayer::sendResultViewEvent()
{
    hNetworkMessage::SharedInstance()->analytics_Event("RESULT", "VIEW", "RESULT_VIEW");
}

bool ResultLayer::isDestroyPopup()
{
    // The help popup is looked for first because its z order, 1002, puts it above the review popup
    // at 1001.
    for (const int tag : {kTagItemHelpPopup, kTagReviewPopup}) {
        if (getChildByTag(tag) != nullptr) {
            removeChildByTag(tag);
            return true;
        }
    }
    return false;
}

void ResultLayer::callbackMainMenu()
{
    pressButton(rr::eResultButton_Menu);
}

void ResultLayer::buttonCallback(engine::MenuItem* item)
{
    if (item != nullptr) {
        pressButton(item->getUserData());
    }
}

// The click sound plays for any id that gets past the m_leaving check. Buttons that stay with the
// game prepare the table first and then close the popup; those that leave set m_leaving and let a
// timer change the scene.
void ResultLayer::pressButton(int id)
{
    if (m_leaving) {
        return;
    }
    // A button may close this layer; it must outlive the handler.
    engine::RefPtr<ResultLayer> keepAlive(this);
    hSound::sharedInstand()->Sound_Effect("sound/03.ogg");
    hGameControl* control = hGameControl::shareInstance();
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    // This can be null, so each case tests it; the messages and the closing of the popup go ahead
    // without a game scene.
    GameSceneActions* game = runningGameScene();
    const bool twoPlayer = control->m_nowPlayGameKind == eNowPlay_SolitaireMulti;

    switch (static_cast<rr::ResultButton>(id)) {
    case rr::eResultButton_NewGame:
        if (game != nullptr) {
            game->startNextDeal();
            game->resetInfoPanel();
        }
        closeLayer();
        break;
    case rr::eResultButton_Rematch:
        network->JniMessage(result_parts::kCodeDialogClosed, 0);
        if (game != nullptr) {
            game->startNextDeal();
            game->resetInfoPanel();
        }
        if (twoPlayer) {
            // The rematch message goes out after the local table has been dealt again, and just
            // for the two-player game.
            network->JniMessage(result_parts::kCodeRematch, 0);
        }
        closeLayer();
        break;
    case rr::eResultButton_MainMenu:
        // Setting the flag before the half-second wait keeps a second press from scheduling
        // another exit or sending the leave message twice.
        m_leaving = true;
        network->JniMessage(result_parts::kCodeLeaveRoom, 0);
        network->JniMessage(result_parts::kCodeFullScreenAd, 0);
        control->etcGameData_Save(eSaveKind_Review, rr::kReviewShown);
        scheduleOnce(
            kLeaveKey, [this](float) { leaveToMainMenu(); }, kLeaveDelay);
        break;
    case rr::eResultButton_Menu:
        m_leaving = true;
        if (twoPlayer) {
            network->JniMessage(result_parts::kCodeLeaveRoom, 0);
            if (control->m_reviewState > rr::kReviewDue) {
                network->JniMessage(result_parts::kCodeFullScreenAd, 0);
                control->etcGameData_Save(eSaveKind_Review, rr::kReviewShown);
            }
        }
        scheduleOnce(
            kLeaveKey, [this](float) { leaveToSubMenu(); }, kLeaveDelay);
        break;
    case rr::eResultButton_Retry:
        network->JniMessage(result_parts::kCodeDialogClosed, 0);
        if (game != nullptr) {
            game->retrySameDeal();
            game->resetInfoPanel();
        }
        closeLayer();
        break;
    case rr::eResultButton_NextStage:
        // The index moves on before startNextDeal, so the deal is started with the new stage
        // already set.
        control->m_stageIndex += 1;
        if (game != nullptr) {
            game->startNextDeal();
            game->resetInfoPanel();
        }
        closeLayer();
        break;
    case rr::eResultButton_Share:
        // Sharing neither closes the popup nor sets m_leaving, so the other buttons keep working
        // afterwards.
        network->JniMessage(result_parts::kCodeShare, 0);
        network->analytics_Event("RESULT", "CLICK", "RESULT_SHARED");
        break;
    }
}

namespace result_parts {

engine::RefPtr<engine::MenuItemSprite> button(rr::ResultButton id, engine::MenuItem::Callback callback)
{
    auto item = engine::MenuItemSprite::createButton(rr::buttonPicture(id), std::move(callback));
    if (item) {
        // buttonCallback reads this id back to tell which button was pressed; without it the press
        // could not be matched to a case.
        item->setUserData(id);
    }
    return item;
}

} // namespace result_parts

void ResultLayer::closeLayer()
{
    removeFromParent();
}

void ResultLayer::leaveToMainMenu()
{
    // Replacing the scene can release the one that owns this layer, so a reference is held until
    // the function ends.
    engine::RefPtr<ResultLayer> keepAlive(this);
    engine::Director::instance().replaceScene(MainMenuScene::scene());
    if (GameSceneActions* game = runningGameScene()) {
        game->releaseScene();
    }
}

void ResultLayer::leaveToSubMenu()
{
    engine::RefPtr<ResultLayer> keepAlive(this);
    const _cardGameKind game = hGameControl::getGameKind();
    // The game kind chooses which sub menu opens, so the player returns to the menu of the game
    // just played.
    engine::Director::instance().replaceScene(SubMenuScene::sceneWithSubMenu(rr::subMenuOf(game)));
    if (GameSceneActions* scene = runningGameScene()) {
        scene->releaseScene();
    }
    removeFromParent();
}
