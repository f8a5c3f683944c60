#pragma once
// The stage timer in the HUD: a gauge of the remaining time with three stars above it; stars 2
// and 3 go out as the remaining time falls below their marks. It never ends the game.
#include <array>
#include <functional>

#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "stage/StageRules.h"

class StageTimePannelLayer : public engine::Layer {
public:
    // The times are read from the game scene each time the panel (re)starts.
    using TimesSource = std::function<StageTimes()>;
    static engine::RefPtr<StageTimePannelLayer> create(TimesSource source);
    ~StageTimePannelLayer() override;

    static constexpr int kTagUnlitStar = 700;
    static constexpr int kTagLitStar1 = 701;
    static constexpr int kTagLitStar2 = 702;
    static constexpr int kTagLitStar3 = 703;

    void initData();
    void initStar();
    void resetStar();
    void setTime(int elapsed);
    void setStar(int tag, bool lit);
    void checkStar(float deltaTime);
    void removeCheckTimer();
    int getEnableStar() const;

    int elapsedTime = 0;
    engine::RefPtr<engine::ProgressTimer> timeGauge;
    int limitTime = 0;
    int threeStarTime = 0;
    int twoStarTime = 0;
    float twoStarRate = 0;
    float threeStarRate = 0;
    std::array<engine::Vec2, 3> starPos{};

    const char* typeName() const override { return "StageTimePannelLayer"; }

private:
    explicit StageTimePannelLayer(TimesSource source);
    void runGauge(float seconds, float toPercentage);
    engine::Node* litStar(int tag) const { return getChildByTag(tag); }
    TimesSource m_timesSource;
    float m_backgroundWidth = 0;
};
