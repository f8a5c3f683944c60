#pragma once
// A non-negative number with comma images between its groups of three, right-aligned on the
// layer's origin, and a count-up that steps one digit column at a time.
#include <string>
#include <vector>

#include "engine/Scene.h"

// The digit groups of a value as drawn, rightmost first: 1234567 -> "567", "234", "1".
std::vector<std::string> commaDigitGroups(int value);
// One count-up step: the lowest digit column where the shown value still differs from the target
// goes up by one; a column the shown value lacks counts as 0. Returns `shown` when they match.
int commaCountStep(int shown, int target);

class MyCommaNumberLayer : public engine::Layer {
public:
    static constexpr int kTagDigits = 300;
    static constexpr int kTagPlus = 301;
    static constexpr float kStepDelay = 0.01f;

    static engine::RefPtr<MyCommaNumberLayer> createWithResultLayer(
        int score, const char* charMapFile, const char* commaFile, int itemWidth, int itemHeight, float scale);
    bool initWithResultLayer(
        int score, const char* charMapFile, const char* commaFile, int itemWidth, int itemHeight, float scale);

    void setScore(int value);
    void resetScore();
    // Always counts from 0.
    void setAniScore(int target);
    int getIntValue() const { return score; }
    float getSizeWidth() const { return sizeWidth; }
    void removePlusImg();

    bool isAniPlaying = false;
    int aniTargetScore = 0;
    int score = 0;
    int itemWidth = 0;
    int itemHeight = 0;
    std::string charMapFile;
    std::string commaFile;
    float numberScale = 1.0f;
    float sizeWidth = 0;
    float sizeHeight = 0;

    const char* typeName() const override { return "MyCommaNumberLayer"; }

protected:
    MyCommaNumberLayer() = default;
    void updateAtlasValues();
    void AniScore();
};
