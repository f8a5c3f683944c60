/*
 * Shows a help picture over the dimmed screen until ok is tapped. The type given at creation picks
 * both the picture and the height of the ok button from a table. The factory checks the type's
 * range, and the later lookup relies on that.
 */
#include "menus/itemHelpLayer.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "menus/PopupFrame.h"

namespace {
struct ItemHelpLook {
    const char* picture;
    float okHeightFraction;
};

// Indexed by _itemHelpType.
constexpr ItemHelpLook kLooks[] = {
    {"game/game_img_itemget.webp", 0.386f},
    {"game/game_img_getcondition.webp", 0.33f},
    {"game/game_img_itemcooltime.webp", 0.417f},
};
} // namespace

itemHelpLayer::itemHelpLayer(_itemHelpType type)
    : m_type(type)
{
    initWithItemHelp();
}

engine::RefPtr<itemHelpLayer> itemHelpLayer::createWithItemHelp(_itemHelpType type)
{
    // An unknown type gives null rather than an empty popup, so callers must be ready for it.
    if (type < eItemHelp_Get || type > eItemHelp_CoolTime) {
        return nullptr;
    }
    return engine::RefPtr<itemHelpLayer>(new itemHelpLayer(type));
}

void itemHelpLayer::initWithItemHelp()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const engine::Vec2 centre{screen.width / 2, screen.height / 2};
    PopupFrame::addDimmers(this);
    if (m_type == eItemHelp_Get) {
        if (auto shine = engine::Sprite::create("game/game_img_shineeffect.webp")) {
            shine->setScale(2);
            shine->setPosition(centre);
            // Turning 20 degrees every 0.2 seconds makes a full turn in 3.6 seconds. The shine is
            // added before the picture, so it lies behind it.
            shine->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.2f, 20)));
            addChild(shine);
        }
    }
    // Used as an index without a check; the order of _itemHelpType and the table must stay the
    // same.
    const ItemHelpLook& look = kLooks[m_type];
    if (auto picture = engine::Sprite::create(look.picture)) {
        picture->setPosition(centre);
        addChild(picture);
    }
    // The type serves as the button's id, but the callback ignores the item and closes the popup
    // whatever the type.
    auto ok = PopupFrame::button("global/global_btn_smallok.webp", static_cast<int>(m_type),
        [this](engine::MenuItem* item) { ButtonCallback(item); });
    // The height is a fraction of the screen, not of the picture: 0.33 on a screen 1000 high puts
    // the button at 330.
    ok->setPosition(0.5f * screen.width, look.okHeightFraction * screen.height);
    addChild(PopupFrame::menuAtOrigin({ok}));
}

void itemHelpLayer::ButtonCallback(engine::MenuItem*)
{
    PopupFrame::playClick();
    removeFromParent();
}
