/*
 * A popup that takes one answer through ButtonCallback and uses onExit to tell its game scene that
 * it has gone.
 */
#pragma once
// Klondike's question whether to finish the game automatically.
#include "engine/Menu.h"
#include "engine/Scene.h"

class CompleteNoticeLayer : public engine::Layer {
public:
    enum ButtonId { kYes = 0, kNo = 1 };

    static engine::RefPtr<CompleteNoticeLayer> create();
    void ButtonCallback(engine::MenuItem* item);
    const char* typeName() const override { return "CompleteNoticeLayer"; }

    void onExit() override;

private:
    CompleteNoticeLayer();
    bool m_bAnswered = false;
};
