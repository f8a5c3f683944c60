#pragma once
// The request to review the application; asked once, since opening it moves the progress to 4.
#include "engine/Menu.h"
#include "engine/Scene.h"

class ReviewLayer : public engine::Layer {
public:
    enum ButtonId { kClose = 0, kOk = 1 };
    // Where the main menu and the sub-menus put it.
    static constexpr int kZOrder = 1001;

    static engine::RefPtr<ReviewLayer> create();
    void ButtonCallback(engine::MenuItem* item);
    const char* typeName() const override { return "ReviewLayer"; }

private:
    ReviewLayer();
};
