#pragma once
// The best stars and the best time of one cleared stage.
#include "engine/Ref.h"

class StageClearInfo : public engine::Ref {
public:
    static engine::RefPtr<StageClearInfo> createStageClearInfo(int stars, int time);
    bool initStageClearInfo(int stars, int time);

    int m_starCount = 0;
    int m_clearTime = 0;

protected:
    StageClearInfo() = default;
    ~StageClearInfo() override = default;
};
