/*
 * Builds the settings popup in its constructor and sends its button taps through one callback,
 * which switches on the id held in the item's user data. The sound button's id doubles as its
 * state, so a tap swaps picture and id together and then saves the new value. The home-side pair
 * shows its choice by disabling the chosen button, while the push button takes its state from
 * CrossManager. Opening sends a code at once, and m_bClosed lets the closing code go out a single
 * time, whether the popup is closed by its button or leaves with its scene.
 */
#include "menus/OptionLayer.h"

#include <cstdio>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "menus/PopupFrame.h"
#include "promo/CrossManager.h"

namespace {
constexpr const char* kSoundOnPicture = "menu/option_btn_soundon.webp";
constexpr const char* kSoundOffPicture = "menu/option_btn_soundoff.webp";
constexpr const char* kPushOnPicture = "menu/option_btn_pushon.png";
constexpr const char* kPushOffPicture = "menu/option_btn_pushoff.png";
// m_homeCellPosition
constexpr int kSideLeft = 1;
constexpr int kSideRight = 0;

// A radio button: grey while it is the chosen side, which also shows while it is disabled.
engine::RefPtr<engine::MenuItemSprite> radioButton(const std::string& file, int id, engine::MenuItem::Callback callback)
{
    // Three separate sprites are needed because a tint belongs to the sprite: greying a shared one
    // would grey the normal look too.
    auto normal = engine::Sprite::create(file);
    auto pressed = engine::Sprite::create(file);
    auto chosen = engine::Sprite::create(file);
    // If the picture can't be loaded, the plain button with its empty node stands in, so the
    // constructor still gets an item it can measure and place.
    if (!normal || !pressed || !chosen) {
        return PopupFrame::button(file, id, std::move(callback));
    }
    pressed->setColor(engine::kColorGrey);
    chosen->setColor(engine::kColorGrey);
    auto item = engine::MenuItemSprite::create(normal, pressed, chosen, std::move(callback));
    item->setUserData(id);
    return item;
}
} // namespace

OptionLayer::OptionLayer()
{
    PopupFrame::sendCode(PopupFrame::kCodeDialogOpened);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    PopupFrame::addDimmers(this);
    constexpr engine::Size kPanelSize{400, 380};
    auto panel = PopupFrame::addPanel(this, kPanelSize, {0.5f * w, 0.5f * h - 170});
    // Buttons and version label hang from the panel and are placed in its space; when addPanel
    // returns null they are attached to the popup itself.
    engine::Node* host = panel ? static_cast<engine::Node*>(panel.get()) : this;
    const float x = kPanelSize.width / 2;
    // Turns a fraction of the panel's height into a point on its vertical middle line: at(0.87f)
    // gives x = 400 / 2 = 200 and y = 0.87 * 380 = 330.6.
    auto at = [&](float fraction) { return engine::Vec2(x, fraction * kPanelSize.height); };
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };

    // The id names the present state, not the action: a button with kSoundOn means sound is on,
    // and tapping it turns sound off.
    const bool soundOn = hSound::sharedInstand()->m_bSoundOn;
    soundItem
        = PopupFrame::button(soundOn ? kSoundOnPicture : kSoundOffPicture, soundOn ? kSoundOn : kSoundOff, onPress);
    soundItem->setPosition(at(0.87f));

    homeLeftItem = radioButton("menu/option_btn_homeleft.webp", kHomeLeft, onPress);
    homeRightItem = radioButton("menu/option_btn_homeright.webp", kHomeRight, onPress);
    const float gap = 0.05f * w;
    const float leftWidth = homeLeftItem->getContentSize().width;
    const float rightWidth = homeRightItem->getContentSize().width;
    // Centres the pair as one row even when the pictures differ in width. With widths 100 and 120
    // and a gap of 36 the row is 256 wide, so around x = 200 the left centre is 200 - 128 + 50 =
    // 122 and the right centre is 200 + 128 - 60 = 268.
    const float rowWidth = leftWidth + gap + rightWidth;
    homeLeftItem->setPosition(x - rowWidth / 2 + leftWidth / 2, 0.69f * kPanelSize.height);
    homeRightItem->setPosition(x + rowWidth / 2 - rightWidth / 2, 0.69f * kPanelSize.height);
    showHomeSide(hGameControl::shareInstance()->m_homeCellPosition);

    auto review = PopupFrame::button("menu/option_btn_review.webp", kReview, onPress);
    review->setPosition(at(0.51f));
    auto info = PopupFrame::button("menu/option_btn_info.webp", kInfo, onPress);
    info->setPosition(at(0.33f));
    pushItem = PopupFrame::button(
        CrossManager::getInstance()->getNotiOn() ? kPushOnPicture : kPushOffPicture, kPush, onPress);
    pushItem->setPosition(at(0.15f));
    auto closeButton = PopupFrame::button("global/global_btn_close.webp", kClose, onPress);
    closeButton->setPosition(0.98f * kPanelSize.width, 0.98f * kPanelSize.height);
    host->addChild(
        PopupFrame::menuAtOrigin({soundItem, homeLeftItem, homeRightItem, review, info, pushItem, closeButton}));

    char version[32];
    // The buffer is large enough for any 32-bit value: 6 characters of text, at most 11 for the
    // number and the terminator make 18 of the 32 bytes.
    std::snprintf(version, sizeof version, "Ver : %d", hNetworkMessage::SharedInstance()->m_versionCode);
    auto versionLabel = engine::Label::createWithSystemFont(version, PopupFrame::kFont, 16);
    versionLabel->setColor(engine::kColorBlack);
    const engine::Size labelSize = versionLabel->getContentSize();
    // The offset from the parent's origin is the label's own size, so it grows with the text.
    versionLabel->setPosition(labelSize.width, labelSize.height);
    host->addChild(versionLabel);
}

engine::RefPtr<OptionLayer> OptionLayer::create()
{
    return engine::RefPtr<OptionLayer>(new OptionLayer());
}

// Makes the pair exclusive: the chosen button is greyed and disabled, the other is restored and
// enabled. Any value except 1 counts as right. Since the chosen side can't be tapped again, a save
// from the callback follows a real change of side.
void OptionLayer::showHomeSide(int homeCellPosition)
{
    const bool left = homeCellPosition == kSideLeft;
    engine::MenuItemSprite* chosen = left ? homeLeftItem.get() : homeRightItem.get();
    engine::MenuItemSprite* other = left ? homeRightItem.get() : homeLeftItem.get();
    chosen->selected();
    chosen->setEnabled(false);
    other->unselected();
    other->setEnabled(true);
}

void OptionLayer::ButtonCallback(engine::MenuItem* item)
{
    PopupFrame::playClick();
    hGameControl* control = hGameControl::shareInstance();
    // The id is read before a case runs, so a sound case can change it without affecting the
    // current tap.
    switch (item->getUserData()) {
    case kSoundOn:
        // Picture and id must change together. With sound on, this tap shows the off picture, sets
        // kSoundOff and saves 0; the next tap then lands in the kSoundOff case and reverses all
        // three. If the id stayed, the next tap would save 0 again.
        PopupFrame::setButtonPicture(soundItem.get(), kSoundOffPicture);
        soundItem->setUserData(kSoundOff);
        control->etcGameData_Save(eSaveKind_SoundOption, 0);
        break;
    case kSoundOff:
        PopupFrame::setButtonPicture(soundItem.get(), kSoundOnPicture);
        soundItem->setUserData(kSoundOn);
        control->etcGameData_Save(eSaveKind_SoundOption, 1);
        break;
    case kHomeLeft:
    case kHomeRight: {
        // The saved value uses the same coding that showHomeSide reads when the popup is next
        // built: 1 for left, 0 for right.
        const int side = item->getUserData() == kHomeLeft ? kSideLeft : kSideRight;
        showHomeSide(side);
        control->etcGameData_Save(eSaveKind_HomecellPositon, side);
        break;
    }
    case kReview:
        PopupFrame::sendCode(PopupFrame::kCodeReview);
        break;
    case kInfo:
        PopupFrame::sendCode(MessageCode::kInformation);
        break;
    case kPush:
        changeNotiConfig();
        break;
    case kClose:
        closePopup();
        break;
    default:
        break;
    }
}

void OptionLayer::changeNotiConfig()
{
    CrossManager* promotion = CrossManager::getInstance();
    promotion->setPushTopic(!promotion->getNotiOn());
    // The state is read again after the call rather than assumed, so the button shows what
    // CrossManager now reports.
    PopupFrame::setButtonPicture(pushItem.get(), promotion->getNotiOn() ? kPushOnPicture : kPushOffPicture);
}

void OptionLayer::closePopup()
{
    // The flag is set before removal because leaving the tree can run onExit, which tests the same
    // flag and would otherwise send the closing code a second time.
    if (!m_bClosed) {
        m_bClosed = true;
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed, 1);
    }
    removeFromParent();
}

// Covers the ways out that don't pass through closePopup, such as the whole scene being replaced
// while the popup is open.
void OptionLayer::onExit()
{
    if (!m_bClosed) {
        m_bClosed = true;
        PopupFrame::sendCode(PopupFrame::kCodeDialogClosed, 1);
    }
    engine::Layer::onExit();
}
