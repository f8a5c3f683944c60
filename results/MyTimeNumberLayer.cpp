/*
 * Shows a time as two-digit minutes and seconds on either side of a colon image and can count up
 * to it. Both parts move at the same time, each towards its own digits, so the values in between
 * are not a running clock. AniScore asks for the next value, redraws through setScore and
 * schedules itself again until the value stops changing.
 */
#include "results/MyTimeNumberLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/hGameControl.h"
#include "app/hSound.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kCountSound = "sound/13.wav";

std::string twoDigits(int value)
{
    // Sixteen bytes hold any 32-bit int with its sign and terminator. Values below 10 get a
    // leading zero, which keeps both labels two characters wide.
    char text[16];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The minute part wraps above 99, the second part above 60 (60 itself reads as the next minute).
int stepColumn(int shown, int target, int wrapAbove)
{
    int next = shown;
    // The ones digit is settled first, then the tens. From 0 to 34 this gives 1, 2, 3, 4, 14, 24,
    // 34.
    if (shown % 10 != target % 10) {
        next = shown + 1;
    } else if (shown / 10 != target / 10) {
        next = shown + 10;
    }
    return next > wrapAbove ? 0 : next;
}
} // namespace

TimeNumberTexts timeNumberTexts(int seconds)
{
    // Only the text is limited; the layer's `score` keeps the full value.
    const int shown = std::min(seconds, MyTimeNumberLayer::kMaxShownSeconds);
    return {twoDigits(shown / 60), twoDigits(shown % 60)};
}

int timeCountStep(int shown, int target)
{
    // The same limit as in the display, so the count for a longer time ends at the largest time
    // that can be shown.
    target = std::min(target, MyTimeNumberLayer::kMaxShownSeconds);
    const int shownMinutes = shown / 60;
    const int shownSeconds = shown % 60;
    const int targetMinutes = target / 60;
    const int targetSeconds = target % 60;
    if (shownMinutes == targetMinutes && shownSeconds == targetSeconds) {
        return shown;
    }
    // Counting from 0 to 754, which is 12:34, shows 01:01, 02:02, 12:03, 12:04, 12:14, 12:24,
    // 12:34. A part that has arrived stays put while the other goes on.
    return stepColumn(shownMinutes, targetMinutes, 99) * 60 + stepColumn(shownSeconds, targetSeconds, 60);
}

engine::RefPtr<MyTimeNumberLayer> MyTimeNumberLayer::createWithResultLayer(
    int seconds, const char* charMapFile, const char* colonFile, int itemWidth, int itemHeight)
{
    engine::RefPtr<MyTimeNumberLayer> layer(new MyTimeNumberLayer());
    if (!layer->initWithResultLayer(seconds, charMapFile, colonFile, itemWidth, itemHeight)) {
        return nullptr;
    }
    return layer;
}

bool MyTimeNumberLayer::initWithResultLayer(
    int seconds, const char* charMap, const char* colon, int cellWidth, int cellHeight)
{
    if (!charMap || !colon || cellWidth <= 0 || cellHeight <= 0) {
        return false;
    }
    // Score and target start out equal, so a fresh layer has nothing to count.
    isAniPlaying = false;
    score = seconds;
    aniTargetScore = seconds;
    charMapFile = charMap;
    colonFile = colon;
    itemWidth = cellWidth;
    itemHeight = cellHeight;
    updateAtlasValues();
    return true;
}

void MyTimeNumberLayer::setScore(int seconds)
{
    score = seconds;
    updateAtlasValues();
}

void MyTimeNumberLayer::resetScore()
{
    setScore(0);
}

// Counts on from the value now shown and does not go back to 0. After creation with the final
// time, resetScore has to come first for a count to be seen.
void MyTimeNumberLayer::setAniScore(int target)
{
    isAniPlaying = true;
    aniTargetScore = target;
    AniScore();
}

void MyTimeNumberLayer::updateAtlasValues()
{
    // The old nodes go first, as each redraw adds a new colon and two new labels.
    for (const int tag : {kTagColon, kTagMinutes, kTagSeconds}) {
        while (getChildByTag(tag)) {
            removeChildByTag(tag);
        }
    }
    engine::Vec2 colonPoint;
    if (auto colon = engine::Sprite::create(colonFile)) {
        colon->setPosition(0, 0);
        colonPoint = colon->getPosition();
        addChild(colon, 0, kTagColon);
    }
    const TimeNumberTexts texts = timeNumberTexts(score);
    auto minutes = engine::LabelAtlas::create(
        texts.minutes, charMapFile, static_cast<float>(itemWidth), static_cast<float>(itemHeight), '0');
    auto seconds = engine::LabelAtlas::create(
        texts.seconds, charMapFile, static_cast<float>(itemWidth), static_cast<float>(itemHeight), '0');
    // Both numbers are drawn or neither is; the colon is already in place by then.
    if (!minutes || !seconds) {
        return;
    }
    // With labels 40 wide the centres lie 30 to each side of the colon, which leaves a gap of 20
    // between their inner edges. The minutes' width serves for both, since each label has two
    // digits.
    const float offset = 0.75f * minutes->getContentSize().width;
    minutes->setAnchorPoint({0.5f, 0.5f});
    minutes->setPosition(colonPoint.x - offset, colonPoint.y);
    addChild(minutes, 0, kTagMinutes);
    seconds->setAnchorPoint({0.5f, 0.5f});
    seconds->setPosition(colonPoint.x + offset, colonPoint.y);
    addChild(seconds, 0, kTagSeconds);
}

void MyTimeNumberLayer::AniScore()
{
    // Only the Spider classic result ticks while its time counts.
    if (hGameControl::shareInstance()->m_nowPlayGameKind == eNowPlay_SpiderClassic) {
        hSound::sharedInstand()->Sound_Effect(kCountSound);
    }
    const int next = timeCountStep(score, aniTargetScore);
    // An unchanged value means arrival: the flag is cleared and nothing more is scheduled.
    if (next == score) {
        isAniPlaying = false;
        return;
    }
    setScore(next);
    // The next step comes from a delayed action, so each value stays on screen for kStepDelay.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kStepDelay), engine::CallFunc::create([this] { AniScore(); })}));
}
