#pragma once
// A duration as minutes, a colon image and seconds (shown up to 99:59), and a count that steps
// the minute and second columns together.
#include <string>

#include "engine/Scene.h"

// What the two labels read: "%02d" minutes and seconds of the duration, capped at 99:59.
struct TimeNumberTexts {
    std::string minutes;
    std::string seconds;
};
TimeNumberTexts timeNumberTexts(int seconds);
// One count step: minutes and seconds each move one digit column (ones first, then tens) towards
// the target, wrapping through 0. Returns `shown` when the two durations match.
int timeCountStep(int shown, int target);

class MyTimeNumberLayer : public engine::Layer {
public:
    static constexpr int kTagColon = 300;
    static constexpr int kTagMinutes = 301;
    static constexpr int kTagSeconds = 302;
    static constexpr int kMaxShownSeconds = 5999;
    static constexpr float kStepDelay = 0.1f;

    static engine::RefPtr<MyTimeNumberLayer> createWithResultLayer(
        int seconds, const char* charMapFile, const char* colonFile, int itemWidth, int itemHeight);
    bool initWithResultLayer(
        int seconds, const char* charMapFile, const char* colonFile, int itemWidth, int itemHeight);

    void setScore(int seconds);
    void resetScore();
    // Counts from the duration on display.
    void setAniScore(int target);
    int getIntValue() const { return score; }

    bool isAniPlaying = false;
    int score = 0;
    int aniTargetScore = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    std::string charMapFile;
    std::string colonFile;

    const char* typeName() const override { return "MyTimeNumberLayer"; }

protected:
    MyTimeNumberLayer() = default;
    void updateAtlasValues();
    void AniScore();
};
