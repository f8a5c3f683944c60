/*
 * Draws a number as digit groups with comma images and can count up to it. Each change of score
 * rebuilds the child nodes from right to left instead of editing them. A count-up shows 0, then
 * takes a step, redraws and schedules the next one until the step function returns the value it
 * was given.
 */
#include "results/MyCommaNumberLayer.h"

#include "app/hSound.h"
#include "engine/Action.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

namespace {
constexpr const char* kCountSound = "sound/13.wav";

// Columns past the left end read as '0', which lets numbers of different lengths be compared
// column by column.
char digitFromRight(const std::string& digits, std::size_t position)
{
    return position < digits.size() ? digits[digits.size() - 1 - position] : '0';
}
} // namespace

// Cuts the text from its right end, so inner zeros stay: 1005 gives "005" and "1", and 0 gives the
// one group "0". The value must not be negative, as a minus sign would be cut along with the
// digits.
std::vector<std::string> commaDigitGroups(int value)
{
    const std::string digits = std::to_string(value);
    std::vector<std::string> groups;
    for (std::size_t end = digits.size(); end > 0;) {
        const std::size_t length = end >= 3 ? 3 : end;
        groups.push_back(digits.substr(end - length, length));
        end -= length;
    }
    return groups;
}

// Counting from 0 to 25 shows 1, 2, 3, 4, 5, 15, 25. No column passes its target digit, so nothing
// carries and the number of steps is the digit sum, here 7. Columns beyond the target's length are
// not compared, so the count has to start at or below the target.
int commaCountStep(int shown, int target)
{
    const std::string shownDigits = std::to_string(shown);
    const std::string targetDigits = std::to_string(target);
    int columnValue = 1;
    for (std::size_t position = 0; position < targetDigits.size(); ++position, columnValue *= 10) {
        if (digitFromRight(shownDigits, position) != digitFromRight(targetDigits, position)) {
            return shown + columnValue;
        }
    }
    return shown;
}

engine::RefPtr<MyCommaNumberLayer> MyCommaNumberLayer::createWithResultLayer(
    int score, const char* charMapFile, const char* commaFile, int itemWidth, int itemHeight, float scale)
{
    engine::RefPtr<MyCommaNumberLayer> layer(new MyCommaNumberLayer());
    if (!layer->initWithResultLayer(score, charMapFile, commaFile, itemWidth, itemHeight, scale)) {
        return nullptr;
    }
    return layer;
}

bool MyCommaNumberLayer::initWithResultLayer(
    int value, const char* charMap, const char* comma, int cellWidth, int cellHeight, float scale)
{
    // Refused before any field is touched.
    if (!charMap || !comma || cellWidth <= 0 || cellHeight <= 0) {
        return false;
    }
    isAniPlaying = false;
    score = value;
    charMapFile = charMap;
    commaFile = comma;
    itemWidth = cellWidth;
    itemHeight = cellHeight;
    numberScale = scale;
    sizeWidth = 0;
    sizeHeight = 0;
    updateAtlasValues();
    return true;
}

void MyCommaNumberLayer::setScore(int value)
{
    score = value;
    updateAtlasValues();
}

void MyCommaNumberLayer::resetScore()
{
    setScore(0);
}

// The target is stored before AniScore reads it, and the first step is taken at once, without a
// delay.
void MyCommaNumberLayer::setAniScore(int target)
{
    isAniPlaying = true;
    aniTargetScore = target;
    setScore(0);
    AniScore();
}

void MyCommaNumberLayer::removePlusImg()
{
    while (getChildByTag(kTagPlus)) {
        removeChildByTag(kTagPlus);
    }
}

void MyCommaNumberLayer::updateAtlasValues()
{
    // Groups and commas share one tag, so removal repeats until none is left.
    while (getChildByTag(kTagDigits)) {
        removeChildByTag(kTagDigits);
    }
    // Measured afresh on every redraw, so a count-up leaves the size of the final value.
    sizeWidth = 0;
    sizeHeight = 0;
    const std::vector<std::string> groups = commaDigitGroups(score);
    float x = 0;
    for (std::size_t index = 0; index < groups.size(); ++index) {
        auto group = engine::LabelAtlas::create(
            groups[index], charMapFile, static_cast<float>(itemWidth), static_cast<float>(itemHeight), '0');
        if (!group) {
            return;
        }
        group->setScale(numberScale);
        // Anchored at the lower right corner: `x` is the right edge of the next piece, starting at
        // 0 and moving into the negative.
        group->setAnchorPoint({1, 0});
        group->setPosition(x, 0);
        addChild(group, 0, kTagDigits);
        const engine::Size groupSize = group->getContentSize();
        sizeWidth += groupSize.width;
        sizeHeight = groupSize.height;
        // The leftmost group has no comma before it.
        if (index + 1 == groups.size()) {
            break;
        }
        auto commaSprite = engine::Sprite::create(commaFile);
        if (!commaSprite) {
            continue;
        }
        commaSprite->setAnchorPoint({1, 0});
        commaSprite->setScale(numberScale);
        commaSprite->setPosition(x - groupSize.width * numberScale, 0);
        addChild(commaSprite, 0, kTagDigits);
        const float commaWidth = commaSprite->getContentSize().width;
        // Positions use scaled widths. With a group 60 wide, a comma 10 wide and a scale of 0.5,
        // the comma's right edge lies at -30 and the next group's at -35.
        x -= (groupSize.width + commaWidth) * numberScale;
        sizeWidth += commaWidth / 2;
    }
    setContentSize({sizeWidth, sizeHeight});
}

void MyCommaNumberLayer::AniScore()
{
    const int next = commaCountStep(score, aniTargetScore);
    // An unchanged value means the target is reached; this ends the chain before another sound
    // plays.
    if (next == score) {
        isAniPlaying = false;
        return;
    }
    hSound::sharedInstand()->Sound_Effect(kCountSound);
    setScore(next);
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kStepDelay), engine::CallFunc::create([this] { AniScore(); })}));
}
