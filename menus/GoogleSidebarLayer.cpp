/*
 * Builds a bar that slides in from the right edge, with five function buttons and a button to sign
 * in or out. Presses only send codes to the platform side. Whether the player is signed in is read
 * from the shared m_bSignedIn, which signChecker compares with the menu on show. The function
 * buttons are enabled only while signed in. A press on the dimmed area beside the bar slides it
 * out again.
 */
#include "menus/GoogleSidebarLayer.h"

#include "bridge/MessageCodes.h"
#include "bridge/hNetworkMessage.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "menus/PopupFrame.h"

namespace {
constexpr const char* kSignCheckKey = "GoogleSidebarLayer::signChecker";

// One row per function button: its id, its picture, and the label and code that ButtonCallback
// sends for it.
struct SidebarFunction {
    int id;
    const char* picture;
    const char* analyticsLabel;
    int code;
};

// The order of the rows matters: the constructor pairs them by index with its slots array and
// stacks the buttons in this order.
constexpr SidebarFunction kFunctions[] = {
    {GoogleSidebarLayer::kMulti, "menu/mainmenu_slidebar_multi_0.webp", "SIDE_MULTIPLAY", MessageCode::kMultiPlay},
    {GoogleSidebarLayer::kAchieve, "menu/mainmenu_slidebar_achieve_0.webp", "SIDE_ACHIEVEMENTS",
        MessageCode::kAchievements},
    {GoogleSidebarLayer::kLeader, "menu/mainmenu_slidebar_leader_0.webp", "SIDE_LEADERBOARDS",
        MessageCode::kLeaderBoards},
    {GoogleSidebarLayer::kFriends, "menu/mainmenu_slidebar_friends_0.webp", "SIDE_INVITEFRIEND",
        MessageCode::kInviteFriends},
    {GoogleSidebarLayer::kInvite, "menu/mainmenu_slidebar_invite_0.webp", "SIDE_INVITATION",
        MessageCode::kOpenInvitations},
};
} // namespace

GoogleSidebarLayer::GoogleSidebarLayer()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };

    std::vector<engine::RefPtr<engine::MenuItem>> dimItems;
    // Three black items, two of them half transparent and one fully, all answer as kOutside. Their
    // menu is hidden until the bar slides in.
    for (std::uint8_t alpha : {std::uint8_t{120}, std::uint8_t{120}, std::uint8_t{0}}) {
        auto item
            = engine::MenuItemSprite::create(engine::LayerColor::create({0, 0, 0, alpha}), nullptr, nullptr, onPress);
        item->setUserData(kOutside);
        dimItems.push_back(item);
    }
    sidebarDimMenu = engine::Menu::createWithItems(dimItems);
    sidebarDimMenu->setVisible(false);
    addChild(sidebarDimMenu);

    sidebarPanel = engine::Layer::create();
    addChild(sidebarPanel, 1);
    if (auto background = engine::Sprite::create("menu/mainmenu_img_sidebarbg.webp")) {
        const float halfWidth = background->getContentSize().width / 2;
        // The background is a menu item with an empty callback so that it takes the presses
        // between the buttons. Otherwise they would reach the dim items behind it and close the
        // bar.
        auto holder = engine::MenuItemSprite::create(background, nullptr, nullptr, [](engine::MenuItem*) {});
        holder->setPosition(w - halfWidth, 0.5f * h + 37);
        sidebarPanel->addChild(PopupFrame::menuAtOrigin({holder}));
    }
    // Must list the members in the order of kFunctions, with one slot per row. Swapping two of
    // them would store a button under the wrong name.
    engine::RefPtr<engine::MenuItemSprite>* slots[]
        = {&multiItem, &achieveItem, &leaderItem, &friendsItem, &inviteItem};
    std::vector<engine::RefPtr<engine::MenuItem>> column;
    for (std::size_t index = 0; index < std::size(kFunctions); ++index) {
        auto item = PopupFrame::button(kFunctions[index].picture, kFunctions[index].id, onPress);
        // Lets the grey that setFunctionsEnabled puts on the item reach the picture inside it.
        item->setCascadeColorEnabled(true);
        *slots[index] = item;
        column.push_back(item);
    }
    auto functions = engine::Menu::createWithItems(column);
    functions->alignItemsVertically(0.08f * w);
    functions->setPosition(0.65f * w, 0.6f * h);
    sidebarPanel->addChild(functions);

    // The buttons and the sign menu are both set from one reading, so they agree from the start.
    const bool signedIn = hNetworkMessage::SharedInstance()->m_bSignedIn;
    setFunctionsEnabled(signedIn);
    showSignMenu(signedIn);

    // The bar starts one screen width to the right, out of sight. Sliding in moves it to x = 0.
    sidebarPanel->setPosition(w, 0);
    schedule(kSignCheckKey, [this](float deltaTime) { signChecker(deltaTime); });
}

GoogleSidebarLayer::~GoogleSidebarLayer()
{
    // The scheduled callback holds this, so it must not outlive the layer.
    unschedule(kSignCheckKey);
}

engine::RefPtr<GoogleSidebarLayer> GoogleSidebarLayer::create()
{
    return engine::RefPtr<GoogleSidebarLayer>(new GoogleSidebarLayer());
}

void GoogleSidebarLayer::setFunctionsEnabled(bool enabled)
{
    for (engine::MenuItemSprite* item :
        {multiItem.get(), achieveItem.get(), leaderItem.get(), friendsItem.get(), inviteItem.get()}) {
        item->setEnabled(enabled);
        item->setColor(enabled ? engine::kColorWhite : engine::kColorGrey);
    }
}

// Adds a new menu holding the one button that fits the state. The tag records which one it is, and
// signChecker reads the state on show from it. The caller removes the old menu first.
void GoogleSidebarLayer::showSignMenu(bool signedIn)
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };
    auto item = signedIn ? PopupFrame::button("menu/mainmenu_sidebar_signout.png", kSignOut, onPress)
                         : PopupFrame::button("menu/mainmenu_sidebar_signin.png", kSignIn, onPress);
    auto menu = engine::Menu::createWithItems({item});
    menu->setPosition(0.65f * screen.width, 0.2f * screen.height);
    sidebarPanel->addChild(menu, 0, signedIn ? kSignOutMenuTag : kSignInMenuTag);
}

void GoogleSidebarLayer::sidebar_SlideIn()
{
    m_bShown = true;
    sidebarDimMenu->setVisible(true);
    // Stops a slide that is still under way. The new one starts from wherever the bar is, and the
    // two do not pull against each other.
    sidebarPanel->stopAllActions();
    sidebarPanel->runAction(engine::EaseExponentialIn::create(engine::MoveTo::create(kSlideSeconds, {0, 0})));
}

void GoogleSidebarLayer::sidebar_SlideOut()
{
    m_bShown = false;
    // The dim items go at once, not at the end of the slide, so the screen behind can be used
    // while the bar is still leaving.
    sidebarDimMenu->setVisible(false);
    const float w = engine::Director::instance().getVisibleSize().width;
    sidebarPanel->stopAllActions();
    sidebarPanel->runAction(engine::EaseExponentialIn::create(engine::MoveTo::create(kSlideSeconds, {w, 0})));
}

void GoogleSidebarLayer::ButtonCallback(engine::MenuItem* item)
{
    PopupFrame::playClick();
    hNetworkMessage* network = hNetworkMessage::SharedInstance();
    const int id = item->getUserData();
    // The function buttons are found in the table. Only ids that are not in it, those for signing
    // and for the area outside, reach the switch below, so no id may be used twice.
    for (const SidebarFunction& function : kFunctions) {
        if (function.id == id) {
            network->analytics_Event("SIDEBAR", "SELECT", function.analyticsLabel);
            network->JniMessage(function.code, 0);
            return;
        }
    }
    switch (id) {
    case kSignIn:
        // Only asks for the sign-in. The menu changes later, when signChecker sees m_bSignedIn
        // change.
        network->JniMessage(MessageCode::kSignIn, 0);
        break;
    case kSignOut:
        network->JniMessage(MessageCode::kSignOut, 0);
        break;
    case kOutside:
        sidebar_SlideOut();
        break;
    default:
        break;
    }
}

// Runs from the scheduler and acts only when the menu on show contradicts m_bSignedIn. A player
// who is signed in while the sign-in menu is still there gets the buttons enabled and the menu
// swapped, and the reverse works the same way. After the swap the tags match the state again, so
// the following calls do nothing.
void GoogleSidebarLayer::signChecker(float)
{
    const bool signedIn = hNetworkMessage::SharedInstance()->m_bSignedIn;
    const bool hasSignIn = sidebarPanel->getChildByTag(kSignInMenuTag) != nullptr;
    const bool hasSignOut = sidebarPanel->getChildByTag(kSignOutMenuTag) != nullptr;
    if (signedIn && !hasSignOut && hasSignIn) {
        setFunctionsEnabled(true);
        sidebarPanel->removeChildByTag(kSignInMenuTag);
        showSignMenu(true);
    } else if (!signedIn && !hasSignIn && hasSignOut) {
        setFunctionsEnabled(false);
        sidebarPanel->removeChildByTag(kSignOutMenuTag);
        showSignMenu(false);
    }
}
