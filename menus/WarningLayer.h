#pragma once
// A one-line message on a dark strip near the bottom that fades away by itself; play goes on.
#include "engine/Scene.h"

enum _warningmsg {
    eWarning_NotHint = 0,
    eWarning_DontMove = 1,
    eWarning_NotSpaceCell = 2,
    eWarning_SpaceDeckNotMove = 3,
};

class WarningLayer : public engine::Layer {
public:
    static constexpr float kShownSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.5f;

    static engine::RefPtr<WarningLayer> createWithWarningMsg(_warningmsg message);
    const char* typeName() const override { return "WarningLayer"; }

private:
    explicit WarningLayer(_warningmsg message);
    void initWithWarningMsg(_warningmsg message);
};
