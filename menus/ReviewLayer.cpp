/*
 * Builds the popup that asks for a review and answers its buttons. The review state is saved as
 * soon as the popup is built, so it doesn't depend on which button is tapped. Either button ends
 * in the same closing steps; ok just sends the review code first.
 */
#include "menus/ReviewLayer.h"

#include "app/hGameControl.h"
#include "engine/Director.h"
#include "menus/PopupFrame.h"

namespace {
constexpr int kReviewShown = 4;
}

ReviewLayer::ReviewLayer()
{
    // Saved before anything is drawn, so leaving without an answer still counts as having been
    // asked. SubMenuScene opens this popup when the state is 3, which 4 no longer matches.
    hGameControl::shareInstance()->etcGameData_Save(eSaveKind_Review, kReviewShown);
    PopupFrame::sendCode(PopupFrame::kCodeDialogOpened);
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    PopupFrame::addDimmers(this);
    constexpr engine::Size kPanelSize{400, 300};
    PopupFrame::addPanel(this, kPanelSize, {0.5f * w, h / 3 - 65});
    // The text may be 400 - 24 = 376 wide, which leaves 12 on each side of the panel.
    auto message = PopupFrame::text(hGameControl::shareInstance()->getNationWord(eNationWord_Review), 30,
        engine::kColorBlack, kPanelSize.width - 24);
    message->setPosition(0.5f * w, 0.32f * h - 15);
    addChild(message);
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };
    auto ok = PopupFrame::button("global/global_btn_smallok.webp", kOk, onPress);
    ok->setPosition(0.5f * w, 0.15f * h - 15);
    auto closeButton = PopupFrame::button("global/global_btn_close.webp", kClose, onPress);
    closeButton->setPosition(0.9f * w, 0.45f * h - 15);
    addChild(PopupFrame::menuAtOrigin({ok, closeButton}));
}

engine::RefPtr<ReviewLayer> ReviewLayer::create()
{
    return engine::RefPtr<ReviewLayer>(new ReviewLayer());
}

void ReviewLayer::ButtonCallback(engine::MenuItem* item)
{
    PopupFrame::playClick();
    // Any id other than kOk just closes the popup.
    if (item->getUserData() == kOk) {
        PopupFrame::sendCode(PopupFrame::kCodeReview);
    }
    PopupFrame::sendCode(PopupFrame::kCodeDialogClosed);
    removeFromParent();
}
