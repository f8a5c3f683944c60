#pragma once
// A menu inside the stage list that ignores a tap when the finger has moved, so scrolling the
// list never starts a stage.
#include "engine/Menu.h"

class ScrollMenu : public engine::Menu {
public:
    static engine::RefPtr<ScrollMenu> create();
    static engine::RefPtr<ScrollMenu> createWithItems(const std::vector<engine::RefPtr<engine::MenuItem>>& items);
    static engine::RefPtr<ScrollMenu> createWithArray(const std::vector<engine::RefPtr<engine::MenuItem>>& items)
    {
        return createWithItems(items);
    }
    const char* typeName() const override { return "ScrollMenu"; }

    engine::Vec2 touchStart;
    engine::Vec2 touchEnd;

protected:
    ScrollMenu() = default;
    bool onTouchBegan(engine::Touch& touch) override;
    void onTouchEnded(engine::Touch& touch) override;
};
