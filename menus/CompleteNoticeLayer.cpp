/*
 * Asks whether the game should finish itself and passes the answer to the running game scene. The
 * first answer counts. Yes hides the layer but leaves it attached, while No removes it. In both
 * cases onExit reports to the scene once the layer leaves it, so after a No the scene first hears
 * the refusal and then that the question is gone.
 */
#include "menus/CompleteNoticeLayer.h"

#include "app/hGameControl.h"
#include "engine/Director.h"
#include "games/GameSceneActions.h"
#include "menus/PopupFrame.h"

CompleteNoticeLayer::CompleteNoticeLayer()
{
    const engine::Size screen = engine::Director::instance().getVisibleSize();
    const float w = screen.width;
    const float h = screen.height;
    PopupFrame::addDimmers(this);
    constexpr engine::Size kPanelSize{400, 260};
    PopupFrame::addPanel(this, kPanelSize, {0.5f * w, 0.5f * h});
    // Black, as on every other panel: white does not read on the light panel picture.
    auto question = PopupFrame::text(hGameControl::shareInstance()->getNationWord(eNationWord_AutoComplete), 32,
        engine::kColorBlack, kPanelSize.width - 24);
    question->setPosition(0.5f * w, 0.5f * h + 40);
    addChild(question);
    auto onPress = [this](engine::MenuItem* item) { ButtonCallback(item); };
    auto no = PopupFrame::button("global/global_btn_smallno.webp", kNo, onPress);
    auto yes = PopupFrame::button("global/global_btn_smallyes.webp", kYes, onPress);
    auto menu = engine::Menu::createWithItems({no, yes});
    menu->alignItemsHorizontally(80);
    menu->setPosition(0.5f * w, 0.42f * h);
    addChild(menu);
}

void CompleteNoticeLayer::onExit()
{
    // Only the scene that asked hears that the question is gone: a scene built since may have
    // registered itself already.
    for (engine::Node* node = getParent(); node != nullptr; node = node->getParent()) {
        auto* game = dynamic_cast<GameSceneActions*>(node);
        if (game != nullptr) {
            if (game == runningGameScene()) {
                game->autoCompleteQuestionGone();
            }
            break;
        }
    }
    engine::Layer::onExit();
}

engine::RefPtr<CompleteNoticeLayer> CompleteNoticeLayer::create()
{
    return engine::RefPtr<CompleteNoticeLayer>(new CompleteNoticeLayer());
}

void CompleteNoticeLayer::ButtonCallback(engine::MenuItem* item)
{
    // After a Yes the layer is still attached, so a later press must not answer again.
    if (m_bAnswered) {
        return;
    }
    PopupFrame::playClick();
    GameSceneActions* game = runningGameScene();
    if (item->getUserData() == kYes) {
        m_bAnswered = true;
        // Set before the scene is told, so that acceptAutoComplete already finds it true.
        hGameControl::shareInstance()->m_bAutoCompleting = true;
        if (game) {
            game->acceptAutoComplete();
        }
        // Stays attached, unseen, until the scene goes.
        setVisible(false);
        return;
    }
    m_bAnswered = true;
    if (game) {
        game->declineAutoComplete();
    }
    // Last step, because the layer may be destroyed once its parent lets go of it.
    removeFromParent();
}
