/*
 * Remembers where a touch begins and, when it ends, lets the base menu finish the tap only if
 * isStageTap accepts the two points.
 */
#include "stage/ScrollMenu.h"

#include "stage/StageRules.h"

engine::RefPtr<ScrollMenu> ScrollMenu::create()
{
    return engine::RefPtr<ScrollMenu>(new ScrollMenu());
}

engine::RefPtr<ScrollMenu> ScrollMenu::createWithItems(const std::vector<engine::RefPtr<engine::MenuItem>>& items)
{
    engine::RefPtr<ScrollMenu> menu = create();
    for (const auto& item : items) {
        if (item) {
            menu->addChild(item);
        }
    }
    return menu;
}

bool ScrollMenu::onTouchBegan(engine::Touch& touch)
{
    touchStart = touch.getLocation();
    return Menu::onTouchBegan(touch);
}

void ScrollMenu::onTouchEnded(engine::Touch& touch)
{
    touchEnd = touch.getLocation();
    if (isStageTap(touchStart, touchEnd)) {
        Menu::onTouchEnded(touch);
    } else {
        // The base menu also saw this touch begin, so it is told of a cancel rather than left
        // waiting.
        Menu::onTouchCancelled(touch);
    }
}
