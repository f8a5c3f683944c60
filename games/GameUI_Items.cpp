// The item button with its count and cool-down display, and the Klondike auto-complete button.
#include <string>

#include "app/hGameControl.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "games/GameUI.h"
#include "games/GameUiLayout.h"

namespace {
// Both the item count and the cool-down clock draw from this strip, with 24 by 28 glyphs.
constexpr const char* kDigitStrip = "global/global_text_whitenum.webp";
constexpr const char* kColonFile = "game/game_img_colon.webp";
constexpr float kItemCountScale = 0.6f;
constexpr float kItemDelayScale = 0.55f;
// The tick just redraws a value kept in hGameControl, so this interval sets how fresh the display
// is, not how fast the cool-down runs.
constexpr float kItemTimerInterval = 0.5f;
constexpr int kShadeOpacity = 180;
} // namespace

// Searches inside m_pItemMenu rather than by menu tag, because the hint and undo menu carries the
// same tag. The result is null until initGameItem has built the button, so callers must test it.
engine::MenuItemSprite* GameUI::itemButton() const
{
    return m_pItemMenu ? dynamic_cast<engine::MenuItemSprite*>(m_pItemMenu->getChildByTag(kTagItemButton)) : nullptr;
}

void GameUI::tintItemCount(bool white)
{
    if (engine::Node* count = getChildByTag(kTagItemCount)) {
        count->setColor(white ? engine::kColorWhite : engine::kColorGrey);
    }
}

void GameUI::initGameItem()
{
    hGameControl* control = hGameControl::shareInstance();
    m_nMultiItemNum = 1;
    // An empty stock is refilled to 1 only when no cool-down is pending; otherwise reopening a
    // game would hand out an item before the wait is over.
    if (control->m_itemNum == 0 && control->m_itemDelayTime == 0) {
        control->etcGameData_Save(eSaveKind_ItemNum, 1);
    }
    // A second panel build replaces the first button rather than stacking another.
    if (m_pItemMenu) {
        removeChild(m_pItemMenu.get());
        m_pItemMenu.reset();
    }
    // The count is a child of the layer, not of the menu, so removing the menu leaves it behind.
    removeChildByTag(kTagItemCount);

    auto button = engine::MenuItemSprite::createButton(
        "game/game_btn_item.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
    // After this return m_pItemMenu stays null, and the helpers that go through itemButton skip
    // the button.
    if (!button) {
        return;
    }
    button->setUserData(kButtonItem);
    button->setTag(kTagItemButton);
    m_pItemMenu = engine::Menu::createWithItems({button});
    // Centres the button horizontally with its lower edge 5 units above the bottom: a button 60
    // high gets its centre at y 35.
    const engine::Vec2 menuPoint{
        engine::Director::instance().getVisibleSize().width / 2, button->getContentSize().height / 2 + 5};
    m_pItemMenu->setPosition(menuPoint);
    addChild(m_pItemMenu, 0, kTagButtonMenu);

    const int shown = isMultiState() ? m_nMultiItemNum : control->m_itemNum;
    if (auto count = engine::LabelAtlas::create(std::to_string(shown), kDigitStrip, 24, 28, '0')) {
        count->setScale(kItemCountScale);
        count->setPosition(menuPoint.x + 6, menuPoint.y - 8);
        addChild(count, 0, kTagItemCount);
    }
    // A cool-down still running from earlier is shown again on the new button. This comes last
    // because setDelayTimeStart needs the button and its menu position.
    if (control->m_itemDelayTime >= 1) {
        setDelayTimeStart();
    }
}

void GameUI::setItemNum(int count)
{
    if (auto* label = dynamic_cast<engine::LabelAtlas*>(getChildByTag(kTagItemCount))) {
        label->setString(std::to_string(count));
    }
}

// Changes the colour, the enabled state and the count's tint together, whereas the cool-down
// display touches only the button's colour.
void GameUI::setItemEnable(bool on)
{
    if (engine::MenuItemSprite* button = itemButton()) {
        button->setColor(on ? engine::kColorWhite : engine::kColorGrey);
        button->setEnabled(on);
    }
    tintItemCount(on);
}

// Takes one item off the stock that belongs to the current mode and refreshes the count. In the
// race, using the last item disables the button and starts no cool-down; in the other modes it
// starts one.
void GameUI::itemUseLindUp()
{
    if (isMultiState()) {
        // The race has its own single item; the stock in the settings is not touched.
        const bool wasLast = m_nMultiItemNum <= 1;
        --m_nMultiItemNum;
        if (wasLast) {
            // Clamps the count, so a call at 0 shows 0 and not -1.
            m_nMultiItemNum = 0;
            setItemEnable(false);
        }
        setItemNum(m_nMultiItemNum);
        return;
    }
    hGameControl* control = hGameControl::shareInstance();
    // A stock of 3 is shown and saved as 2 with no wait; a stock of 1 becomes 0 and starts the 300
    // second cool-down.
    int count = control->m_itemNum - 1;
    if (count <= 0) {
        count = 0;
        control->m_itemNum = 0;
        // Must be set before the next call, which returns at once while the delay is below 1.
        control->m_itemDelayTime = kItemDelaySeconds;
        setDelayTimeStart();
    }
    setItemNum(count);
    control->etcGameData_Save(eSaveKind_ItemNum, count);
}

// Puts the shade and the remaining time over the item button, both for a fresh cool-down and for
// one resumed by initGameItem. Old overlays are removed first, so a repeated call does not stack
// them.
void GameUI::setDelayTimeStart()
{
    hGameControl* control = hGameControl::shareInstance();
    engine::MenuItemSprite* button = itemButton();
    if (control->m_itemDelayTime < 1 || !button) {
        return;
    }
    button->setColor(engine::kColorGrey);
    removeChildByTag(kTagItemDelayShade);
    removeChildByTag(kTagItemDelayTime);

    const engine::Size buttonSize = button->getContentSize();
    const engine::Vec2 menuPoint = m_pItemMenu->getPosition();
    auto shade = engine::LayerColor::create({50, 50, 50, kShadeOpacity}, buttonSize.width, buttonSize.height);
    // The shade is placed by its lower left corner while the menu point is the button's centre,
    // hence the half sizes. It lies at z 6, below the time at z 8.
    shade->setPosition(menuPoint.x - buttonSize.width / 2, menuPoint.y - buttonSize.height / 2);
    addChild(shade, kZItemDelayShade, kTagItemDelayShade);

    if (auto time
        = MyTimeNumberLayer::createWithResultLayer(control->m_itemDelayTime, kDigitStrip, kColonFile, 24, 28)) {
        time->setScale(kItemDelayScale);
        time->setPosition(kItemDelayTimePoint);
        addChild(time, kZItemDelayTime, kTagItemDelayTime);
    }
    schedule(
        kItemTimerKey, [this](float deltaTime) { setItemTimerschedule(deltaTime); }, kItemTimerInterval);
    control->startItemDelay();
}

// Polls the remaining delay and never lowers it. While it is above 0 only the label is redrawn; at
// 0 the tick cancels itself and takes the overlays down.
void GameUI::setItemTimerschedule(float /*deltaTime*/)
{
    hGameControl* control = hGameControl::shareInstance();
    if (control->m_itemDelayTime > 0) {
        if (auto* time = dynamic_cast<MyTimeNumberLayer*>(getChildByTag(kTagItemDelayTime))) {
            time->setScore(control->m_itemDelayTime);
        }
        return;
    }
    unschedule(kItemTimerKey);
    if (engine::MenuItemSprite* button = itemButton()) {
        button->setColor(engine::kColorWhite);
    }
    removeChildByTag(kTagItemDelayShade);
    removeChildByTag(kTagItemDelayTime);
    // In the race the button counts the race's own item.
    setItemNum(isMultiState() ? m_nMultiItemNum : control->m_itemNum);
}

// Adds the button in a menu of its own at the layer's origin, so the button's position reads as
// layer coordinates. The tag sits on the menu, which is what destroyAutoComplete looks up.
void GameUI::initAutoComplete()
{
    auto button = engine::MenuItemSprite::createButton(
        "game/game_btn_autocomplete.webp", [this](engine::MenuItem* item) { MenuCallback(item); });
    if (!button) {
        return;
    }
    button->setUserData(kButtonAutoComplete);
    button->setPosition(engine::Director::instance().getVisibleSize().width / 2, 100);
    auto menu = engine::Menu::createWithItems({button});
    menu->setPosition(0, 0);
    addChild(menu, kZAutoCompleteButton, kTagAutoCompleteButton);
}

void GameUI::destroyAutoComplete()
{
    // Hidden, not removed: the child keeps the prompt from opening again in this game.
    if (engine::Node* menu = getChildByTag(kTagAutoCompleteButton)) {
        menu->setVisible(false);
    }
}
