/*
 * Draws a bar gauge with its value and maximum, and slides the bar to each new value.
 * initWithGauge builds the parts and then calls setScore, which starts two things side by side: an
 * action that moves the bar and a scheduled checkNum that copies the bar's fill into the digits.
 * When the action ends, callbackStopAni writes the exact score and stops the schedule. setScore
 * needs the bar, the label and a maximum above 0, so it may only be called after a successful
 * init.
 */
#include "results/scoreGaugeLayer.h"

#include <string>

#include "engine/Action.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kCheckNumKey = "scoreGaugeLayer::checkNum";
constexpr float kDigitHeightShare = 0.8f;
} // namespace

// The cast drops the fraction: a maximum of 30 at 55 percent is 16.5 and shows 16. Float rounding
// can also leave the result one short at the end of a slide, which is why callbackStopAni writes
// the score itself.
int gaugeShownValue(int maxScore, float percentage)
{
    return static_cast<int>(static_cast<float>(maxScore) * (percentage / 100.0f));
}

engine::RefPtr<scoreGaugeLayer> scoreGaugeLayer::createWithGauge(const char* gaugeFile, const char* gaugeBgFile,
    const char* charMapFile, const char* /*slashFile*/, int score, int maxScore)
{
    engine::RefPtr<scoreGaugeLayer> gauge(new scoreGaugeLayer());
    if (!gauge->initWithGauge(gaugeFile, gaugeBgFile, charMapFile, score, maxScore)) {
        return nullptr;
    }
    return gauge;
}

scoreGaugeLayer::~scoreGaugeLayer()
{
    // The scheduled callback holds a bare this, so it must not outlive the layer.
    unschedule(kCheckNumKey);
}

bool scoreGaugeLayer::initWithGauge(
    const char* gaugeFile, const char* gaugeBgFile, const char* charMapFile, int value, int maximum)
{
    // A maximum of 0 would be a division by zero in setScore.
    if (!gaugeFile || !gaugeBgFile || !charMapFile || maximum <= 0) {
        return false;
    }
    score = value;
    maxScore = maximum;
    auto background = engine::Sprite::create(gaugeBgFile);
    auto barSprite = engine::Sprite::create(gaugeFile);
    auto slash = engine::Sprite::create(kSlashFile);
    auto strip = engine::Sprite::create(charMapFile);
    if (!background || !barSprite || !slash || !strip) {
        return false;
    }
    background->setPosition(0, 0);
    addChild(background);

    gaugeBar = engine::ProgressTimer::create(barSprite);
    gaugeBar->setType(engine::ProgressTimerType::Bar);
    // Midpoint x 0 pins the left edge, and the change rate of 1 and 0 lets only the width follow
    // the percentage, so the bar fills from left to right.
    gaugeBar->setMidpoint({0, 1});
    gaugeBar->setBarChangeRate({1, 0});
    gaugeBar->setPosition(background->getPosition());
    addChild(gaugeBar);

    const float barHeight = gaugeBar->getContentSize().height;
    slash->setPosition(background->getPosition());
    slash->setScale(barHeight / slash->getContentSize().height);
    addChild(slash);

    const engine::Size stripSize = strip->getContentSize();
    // The strip holds the ten digits side by side in one row, starting with 0.
    const float cellWidth = stripSize.width / 10.0f;
    const float cellHeight = stripSize.height;
    const float slashHalfWidth = slash->getContentSize().width / 2;

    scoreLabel = engine::LabelAtlas::create("0", charMapFile, cellWidth, cellHeight, '0');
    auto maxLabel = engine::LabelAtlas::create(std::to_string(maxScore), charMapFile, cellWidth, cellHeight, '0');
    if (!scoreLabel || !maxLabel) {
        return false;
    }
    // Anchored at its right edge, so a growing number spreads away from the slash; the maximum is
    // anchored at its left edge for the same reason.
    scoreLabel->setAnchorPoint({1, 0.5f});
    scoreLabel->setPosition(slash->getPositionX() - slashHalfWidth, slash->getPositionY());
    // Fits the digits to four fifths of the bar's height: a bar of 40 and digits of 20 give 0.8 *
    // 40 / 20 = 1.6.
    scoreLabel->setScale(kDigitHeightShare * barHeight / scoreLabel->getContentSize().height);
    addChild(scoreLabel);
    maxLabel->setAnchorPoint({0, 0.5f});
    maxLabel->setPosition(slash->getPositionX() + slashHalfWidth, slash->getPositionY());
    maxLabel->setScale(kDigitHeightShare * barHeight / maxLabel->getContentSize().height);
    addChild(maxLabel);

    // Comes last because it uses both the bar and the score label; the gauge therefore opens with
    // a slide up from empty.
    setScore(score);
    return true;
}

void scoreGaugeLayer::setScore(int value)
{
    // A new value mid-slide restarts from where the bar stands.
    if (gaugeBar->getNumberOfRunningActions() > 0) {
        // Stopping the action also drops its final callback, so the schedule has to be ended here
        // by hand.
        gaugeBar->stopAllActions();
        unschedule(kCheckNumKey);
    }
    score = value;
    // Cut to a whole percent: a bar stopped at 37.8 sets off again from 37.
    const float from = static_cast<float>(static_cast<int>(gaugeBar->getPercentage()));
    const float to = static_cast<float>(value) / static_cast<float>(maxScore) * 100.0f;
    gaugeBar->runAction(engine::Sequence::create({engine::ProgressFromTo::create(kSlideSeconds, from, to),
        engine::CallFunc::create([this] { callbackStopAni(); })}));
    schedule(kCheckNumKey, [this](float deltaTime) { checkNum(deltaTime); });
}

void scoreGaugeLayer::checkNum(float /*deltaTime*/)
{
    scoreLabel->setString(std::to_string(gaugeShownValue(maxScore, gaugeBar->getPercentage())));
}

void scoreGaugeLayer::callbackStopAni()
{
    // Replaces the last value derived from the bar with the exact score.
    scoreLabel->setString(std::to_string(score));
    unschedule(kCheckNumKey);
}
