#pragma once
// A bar gauge with "value / maximum" under it; a new value slides the bar in half a second and
// the value digits follow the bar.
#include <string>

#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"

// The number under the bar while it slides: the whole part of maximum x fill.
int gaugeShownValue(int maxScore, float percentage);

class scoreGaugeLayer : public engine::Layer {
public:
    static constexpr const char* kSlashFile = "stageselect/stageselect_img_numslash.webp";
    static constexpr float kSlideSeconds = 0.5f;

    // slashFile is accepted for the callers' sake; the slash picture is always kSlashFile.
    static engine::RefPtr<scoreGaugeLayer> createWithGauge(const char* gaugeFile, const char* gaugeBgFile,
        const char* charMapFile, const char* slashFile, int score, int maxScore);
    bool initWithGauge(
        const char* gaugeFile, const char* gaugeBgFile, const char* charMapFile, int score, int maxScore);

    void setScore(int value);
    int getScore() const { return score; }

    int maxScore = 0;
    int score = 0;
    engine::RefPtr<engine::LabelAtlas> scoreLabel;
    engine::RefPtr<engine::ProgressTimer> gaugeBar;

    const char* typeName() const override { return "scoreGaugeLayer"; }

protected:
    scoreGaugeLayer() = default;
    ~scoreGaugeLayer() override;
    void checkNum(float deltaTime);
    void callbackStopAni();
};
