/*
 * Runs a gauge that follows the remaining time and fades stars in and out with it. The constructor
 * reads the times, places the stars and fills the gauge to 100 over one second; after that setTime
 * moves the bar in short steps. Each step also schedules checkStar until the bar stops, so stars 2
 * and 3 are judged only while it moves. The opacity of the lit stars is the one record of how many
 * are held, and getEnableStar reads it back.
 */
#include "stage/StageTimePannelLayer.h"

#include <cmath>

#include "engine/Action.h"
#include "engine/Sprite.h"

namespace {
// Scheduling and unscheduling must use the same key, or the check would run on after the bar has
// stopped.
constexpr const char* kCheckStarKey = "StageTimePannelLayer::checkStar";
constexpr const char* kUnlitPictures[3]
    = {"game/game_img_disstar1.webp", "game/game_img_disstar2.webp", "game/game_img_disstar3.webp"};
constexpr const char* kLitPictures[3]
    = {"game/game_img_enstar1.webp", "game/game_img_enstar2.webp", "game/game_img_enstar3.webp"};

bool isIdle(const engine::Node* star)
{
    // A star in the middle of a fade is left alone; otherwise each check would start another fade
    // on top of it.
    return star->getNumberOfRunningActions() == 0;
}
} // namespace

engine::RefPtr<StageTimePannelLayer> StageTimePannelLayer::create(TimesSource source)
{
    // The constructor calls the source through initStar, and calling an empty std::function
    // throws, so it is refused before anything is built.
    if (!source) {
        return nullptr;
    }
    return engine::RefPtr<StageTimePannelLayer>(new StageTimePannelLayer(std::move(source)));
}

StageTimePannelLayer::StageTimePannelLayer(TimesSource source)
    : m_timesSource(std::move(source))
{
    if (auto background = engine::Sprite::create("game/game_img_gaugebg.webp")) {
        m_backgroundWidth = background->getContentSize().width;
        addChild(background);
    }
    if (auto gaugePicture = engine::Sprite::create("game/game_img_gauge.webp")) {
        timeGauge = engine::ProgressTimer::create(gaugePicture);
        timeGauge->setType(engine::ProgressTimerType::Bar);
        // The midpoint at x = 0 and a change rate in x alone make the bar shrink towards its left
        // end, the end the star marks are measured from.
        timeGauge->setMidpoint({0, 1});
        timeGauge->setBarChangeRate({1, 0});
        addChild(timeGauge);
    }
    initStar();
}

StageTimePannelLayer::~StageTimePannelLayer()
{
    // The scheduled check captures this layer, so it must not outlive it.
    unschedule(kCheckStarKey);
}

void StageTimePannelLayer::initData()
{
    const StageTimes times = m_timesSource();
    limitTime = times.limit;
    threeStarTime = times.threeStar;
    twoStarTime = times.twoStar;
    // A stage without a limit would divide by zero; its marks sit at the gauge's left end.
    twoStarRate = limitTime > 0 ? static_cast<float>(twoStarTime) / static_cast<float>(limitTime) : 0.0f;
    threeStarRate = limitTime > 0 ? static_cast<float>(threeStarTime) / static_cast<float>(limitTime) : 0.0f;
    const float halfWidth = m_backgroundWidth / 2;
    // The origin is the gauge's centre. With a width of 272, a limit of 200 and a two-star time of
    // 50, the rate is 0.25 and star 2 sits at -136 + 272 * 0.25 = -68.
    starPos = {engine::Vec2(-halfWidth, 7), engine::Vec2(-halfWidth + m_backgroundWidth * twoStarRate, 7),
        engine::Vec2(-halfWidth + m_backgroundWidth * threeStarRate, 7)};
    for (int star = 0; star < 3; ++star) {
        if (auto unlit = engine::Sprite::create(kUnlitPictures[star])) {
            unlit->setPosition(starPos[static_cast<std::size_t>(star)]);
            // All three unlit stars share one tag, because they are only ever removed together.
            addChild(unlit, 0, kTagUnlitStar);
        }
        if (auto lit = engine::Sprite::create(kLitPictures[star])) {
            lit->setPosition(starPos[static_cast<std::size_t>(star)]);
            // Lit stars wait unseen at five times their size; setStar shrinks them onto the unlit
            // ones as they fade in.
            lit->setOpacity(0);
            lit->setScale(5);
            addChild(lit, 1, kTagLitStar1 + star);
        }
    }
}

void StageTimePannelLayer::initStar()
{
    initData();
    // checkStar deals only with stars 2 and 3, so star 1 is lit here; the other two light as the
    // filling gauge passes their marks.
    setStar(kTagLitStar1, true);
    runGauge(1.0f, 100);
}

void StageTimePannelLayer::resetStar()
{
    // Cleared before the gauge restarts, because checkStar works out the remaining time from it
    // and would put the stars out again.
    elapsedTime = 0;
    for (int tag = kTagUnlitStar; tag <= kTagLitStar3; ++tag) {
        // One removal per pass: the unlit tag is carried by three children, so a single call would
        // leave two behind.
        while (getChildByTag(tag) != nullptr) {
            removeChildByTag(tag);
        }
    }
    initStar();
}

void StageTimePannelLayer::runGauge(float seconds, float toPercentage)
{
    if (!timeGauge) {
        return;
    }
    // A new step replaces one still under way, so two animations never fight over the bar.
    timeGauge->stopAllActions();
    const float from = std::trunc(timeGauge->getPercentage());
    // The check timer ends with the animation. setTime starts both again at the next change of a
    // whole percent.
    timeGauge->runAction(engine::Sequence::create({engine::ProgressFromTo::create(seconds, from, toPercentage),
        engine::CallFunc::create([this] { removeCheckTimer(); })}));
    schedule(kCheckStarKey, [this](float deltaTime) { checkStar(deltaTime); });
}

void StageTimePannelLayer::setTime(int elapsed)
{
    elapsedTime = elapsed;
    if (!timeGauge) {
        return;
    }
    // Past the limit the step under way is dropped first, so it can't move the bar again after it
    // is set to 0.
    if (limitTime - elapsed < 0) {
        timeGauge->stopAllActions();
        removeCheckTimer();
        timeGauge->setPercentage(0);
        return;
    }
    const float percentage = static_cast<float>(limitTime - elapsed) / static_cast<float>(limitTime) * 100.0f;
    // Steps start only when the whole percent changes: going from 87.9 to 87.2 does nothing, going
    // on to 86.9 starts a step of 0.2 seconds.
    if (std::trunc(percentage) == std::trunc(timeGauge->getPercentage())) {
        return;
    }
    runGauge(0.2f, percentage);
}

void StageTimePannelLayer::setStar(int tag, bool lit)
{
    engine::Node* star = litStar(tag);
    if (star == nullptr) {
        return;
    }
    star->runAction(engine::Spawn::create(
        {engine::ScaleTo::create(0.5f, lit ? 1.0f : 5.0f), engine::FadeTo::create(0.5f, lit ? 255 : 0)}));
}

void StageTimePannelLayer::checkStar(float)
{
    if (!timeGauge) {
        return;
    }
    const float fill = timeGauge->getPercentage() / 100.0f;
    const int remaining = limitTime - elapsedTime;
    engine::Node* star2 = litStar(kTagLitStar2);
    engine::Node* star3 = litStar(kTagLitStar3);
    // Lighting follows the bar as drawn, so the stars come on one after the other during the
    // opening fill. Putting them out, further down, follows the real remaining time and doesn't
    // wait for the bar.
    if (star2 && twoStarRate <= fill && star2->getOpacity() <= 253 && isIdle(star2)) {
        setStar(kTagLitStar2, true);
    }
    if (star3 && threeStarRate <= fill && star3->getOpacity() <= 253 && isIdle(star3)) {
        setStar(kTagLitStar3, true);
    }
    // Strictly below: with a two-star time of 50 the star still holds at 50 left and goes at 49.
    if (star2 && remaining < twoStarTime && star2->getOpacity() != 0 && isIdle(star2)) {
        setStar(kTagLitStar2, false);
    }
    if (star3 && remaining < threeStarTime && star3->getOpacity() != 0 && isIdle(star3)) {
        setStar(kTagLitStar3, false);
    }
}

void StageTimePannelLayer::removeCheckTimer()
{
    unschedule(kCheckStarKey);
}

int StageTimePannelLayer::getEnableStar() const
{
    const engine::Node* star3 = litStar(kTagLitStar3);
    const engine::Node* star2 = litStar(kTagLitStar2);
    // A star in mid-fade counts while it is about half visible or more, 126 of 255. Star 3 is
    // asked first because the highest star decides the result.
    if (star3 && star3->getOpacity() > 125) {
        return 3;
    }
    if (star2 && star2->getOpacity() > 125) {
        return 2;
    }
    return 1;
}
