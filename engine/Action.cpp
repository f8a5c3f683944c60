/*
 * Changes a node's properties over time. startWithTarget binds the node and resets the running
 * state, step adds a frame's time and turns it into progress from 0 to 1, update applies that
 * progress, and stop lets the node go. Sequence, Spawn and EaseExponentialIn drive their children
 * through update, while Repeat and RepeatForever step one inner action and restart it. Running
 * state lives inside the action, so an instance serves one target at a time. A callback may stop
 * or release the action running it, which is why the composites recheck m_target.
 */
#include "engine/Action.h"

#include <algorithm>
#include <cmath>

#include "engine/Node.h"
#include "engine/ProgressTimer.h"

namespace engine {

namespace {
// Absorbs rounding in summed frame times: three steps of 0.2f add up to slightly less than 0.6f,
// yet must finish a 0.6f action.
constexpr double kTimeEpsilon = 1e-6;

float clampProgress(double value)
{
    return static_cast<float>(std::clamp(value, 0.0, 1.0));
}
} // namespace

void Action::startWithTarget(Node* target)
{
    m_target = target;
}

void Action::stop()
{
    // The property actions test m_target in update, so a late update after stop changes nothing.
    m_target = nullptr;
}

RefPtr<FiniteTimeAction> FiniteTimeAction::cloneFinite() const
{
    return dynamicRefCast<FiniteTimeAction>(clone());
}

void ActionInterval::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Clearing the clock on each start is what lets Repeat and RepeatForever run the same instance
    // again.
    m_elapsed = 0;
    m_started = true;
}

void ActionInterval::step(float deltaTime)
{
    m_elapsed += deltaTime;
    // A zero duration finishes on the first step and never reaches the division below.
    if (m_duration <= 0 || m_elapsed + kTimeEpsilon >= m_duration) {
        // Elapsed time is raised to the duration but not cut down to it: 0.52 of a 0.5 second
        // action stays 0.52, and RepeatForever carries the extra 0.02 into the next round.
        m_elapsed = std::max<double>(m_elapsed, m_duration);
        update(1.0f);
    } else {
        update(clampProgress(m_elapsed / m_duration));
    }
}

void ActionInstant::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    // Without this reset a CallFunc would fire in the first round of a repeat and stay silent
    // afterwards.
    m_done = false;
}

void ActionInstant::step(float)
{
    update(1.0f);
}

// --- moves, scales, fades, rotations, progress -------------------------------------------------

RefPtr<MoveTo> MoveTo::create(float duration, Vec2 position)
{
    return RefPtr<MoveTo>(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // The start is read when the action begins, not when it is created, so a move inside a
    // Sequence sets out from where the previous one ended.
    m_startPosition = target->getPosition();
}

void MoveTo::update(float progress)
{
    if (m_target) {
        // Each position is computed from the start, not from the last frame, so rounding does not
        // build up; a position set by other code meanwhile is overwritten.
        m_target->setPosition(m_startPosition + (m_endPosition - m_startPosition) * progress);
    }
}

RefPtr<MoveBy> MoveBy::create(float duration, Vec2 delta)
{
    return RefPtr<MoveBy>(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Reading the position anew makes repeats add up: a delta of 10 run twice moves the node by
    // 20.
    m_startPosition = target->getPosition();
}

void MoveBy::update(float progress)
{
    if (m_target) {
        m_target->setPosition(m_startPosition + m_delta * progress);
    }
}

RefPtr<JumpTo> JumpTo::create(float duration, Vec2 position, float height, int jumps)
{
    // Zero or negative counts become one jump; with zero the node would slide along without
    // lifting.
    return RefPtr<JumpTo>(new JumpTo(duration, position, height, std::max(1, jumps)));
}

void JumpTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startPosition = target->getPosition();
}

void JumpTo::update(float progress)
{
    if (!m_target) {
        return;
    }
    // The fraction restarts for each jump. With two jumps, progress 0.25 gives phase 0.5 and the
    // full height, while 0.5 gives phase 0 and touches the straight line.
    const float phase = std::fmod(progress * static_cast<float>(m_jumps), 1.0f);
    const float lift = progress >= 1.0f ? 0.0f : m_height * 4 * phase * (1 - phase);
    const Vec2 straight = m_startPosition + (m_endPosition - m_startPosition) * progress;
    m_target->setPosition(straight.x, straight.y + lift);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scale)
{
    return create(duration, scale, scale);
}

RefPtr<ScaleTo> ScaleTo::create(float duration, float scaleX, float scaleY)
{
    return RefPtr<ScaleTo>(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startScaleX = target->getScaleX();
    m_startScaleY = target->getScaleY();
}

void ScaleTo::update(float progress)
{
    if (m_target) {
        m_target->setScaleX(m_startScaleX + (m_endScaleX - m_startScaleX) * progress);
        m_target->setScaleY(m_startScaleY + (m_endScaleY - m_startScaleY) * progress);
    }
}

RefPtr<FadeTo> FadeTo::create(float duration, std::uint8_t opacity)
{
    return RefPtr<FadeTo>(new FadeTo(duration, opacity));
}

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startOpacity = target->getOpacity();
}

void FadeTo::update(float progress)
{
    if (m_target) {
        // The float difference may be negative, so fading down works as well: from 255 to 0, half
        // way is 127.5, which lround turns into 128.
        const float value = m_startOpacity + (static_cast<float>(m_endOpacity) - m_startOpacity) * progress;
        m_target->setOpacity(static_cast<std::uint8_t>(std::lround(value)));
    }
}

RefPtr<FadeIn> FadeIn::create(float duration)
{
    return RefPtr<FadeIn>(new FadeIn(duration));
}

RefPtr<FadeOut> FadeOut::create(float duration)
{
    return RefPtr<FadeOut>(new FadeOut(duration));
}

RefPtr<RotateBy> RotateBy::create(float duration, float degrees)
{
    return RefPtr<RotateBy>(new RotateBy(duration, degrees));
}

void RotateBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_startRotation = target->getRotation();
}

void RotateBy::update(float progress)
{
    if (m_target) {
        m_target->setRotation(m_startRotation + m_degrees * progress);
    }
}

RefPtr<ProgressFromTo> ProgressFromTo::create(float duration, float fromPercentage, float toPercentage)
{
    return RefPtr<ProgressFromTo>(new ProgressFromTo(duration, fromPercentage, toPercentage));
}

void ProgressFromTo::update(float progress)
{
    // The cast yields null both for a stopped action and for a node that is no ProgressTimer;
    // either way nothing happens.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) {
        timer->setPercentage(m_from + (m_to - m_from) * progress);
    }
}

RefPtr<ProgressTo> ProgressTo::create(float duration, float toPercentage)
{
    return RefPtr<ProgressTo>(new ProgressTo(duration, toPercentage));
}

void ProgressTo::startWithTarget(Node* target)
{
    // The base start runs first, then m_from is replaced by the percentage the timer shows now, so
    // the bar continues without a jump.
    ProgressFromTo::startWithTarget(target);
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) {
        m_from = timer->getPercentage();
    }
}

RefPtr<DelayTime> DelayTime::create(float duration)
{
    return RefPtr<DelayTime>(new DelayTime(duration));
}

RefPtr<CallFunc> CallFunc::create(std::function<void()> function)
{
    return RefPtr<CallFunc>(new CallFunc(std::move(function)));
}

void CallFunc::update(float)
{
    // A Spawn updates a zero-length child on every frame, so this flag limits the call to one per
    // start.
    if (m_done) {
        return;
    }
    // Set before the call, so that an update arriving from inside the function cannot run it
    // again.
    m_done = true;
    if (m_function) {
        const std::function<void()> function = m_function; // the call may destroy this action
        function();
    }
}

// --- Sequence ------------------------------------------------------------------------------

namespace {
float totalDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float total = 0;
    for (const auto& action : actions) {
        total += action->getDuration();
    }
    return total;
}

float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions)
{
    float longest = 0;
    for (const auto& action : actions) {
        longest = std::max(longest, action->getDuration());
    }
    return longest;
}

std::vector<RefPtr<FiniteTimeAction>> withoutNulls(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    // Null entries are removed before construction, because the constructors read the duration of
    // each action.
    std::erase_if(actions, [](const RefPtr<FiniteTimeAction>& action) { return !action; });
    return actions;
}
} // namespace

// The base class is initialized before m_actions, so the durations are summed while the vector
// still holds its actions.
Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(totalDuration(actions))
    , m_actions(std::move(actions))
{
    double end = 0;
    for (const auto& action : m_actions) {
        // Stores running totals: durations 1, 0.5 and 2 give end times 1, 1.5 and 3.5.
        end += action->getDuration();
        m_endTimes.push_back(end);
    }
}

RefPtr<Sequence> Sequence::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    return RefPtr<Sequence>(new Sequence(withoutNulls(std::move(actions))));
}

RefPtr<Sequence> Sequence::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions)
{
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

void Sequence::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_current = 0;
    m_currentStarted = false;
    // A sequence without actions is finished as soon as it starts.
    m_finished = m_actions.empty();
}

void Sequence::step(float deltaTime)
{
    m_elapsed += deltaTime;
    advance(m_elapsed);
}

void Sequence::update(float progress)
{
    // The margin at full progress makes sure the last end time is met, though m_duration is a
    // float sum and the end times are double sums.
    advance(progress >= 1.0f ? m_duration + kTimeEpsilon : progress * static_cast<double>(m_duration));
}

void Sequence::advance(double elapsed)
{
    RefPtr<Sequence> keepAlive(this); // a call in the sequence may stop it
    Node* target = m_target;
    // One long frame can finish several children. With end times 1, 1.5 and 3.5, an elapsed 2.0
    // completes the first two and sets the third to (2.0 - 1.5) / 2 = 0.25.
    while (m_current < m_actions.size() && target != nullptr) {
        const RefPtr<FiniteTimeAction> action = m_actions[m_current];
        if (!m_currentStarted) {
            // Each child starts only when its turn comes, so it reads the state its predecessor
            // left behind.
            action->startWithTarget(target);
            m_currentStarted = true;
        }
        const double start = m_current == 0 ? 0.0 : m_endTimes[m_current - 1];
        const double end = m_endTimes[m_current];
        if (elapsed + kTimeEpsilon >= end) {
            // Every child passed over gets a full update, so its end state and its callbacks are
            // not lost in a slow frame.
            action->update(1.0f);
            action->stop();
            ++m_current;
            m_currentStarted = false;
            if (m_target == nullptr) {
                return; // stopped from inside a call
            }
            continue;
        }
        // While time moves forward, a zero-length child has already been completed above, so the
        // divisor is not zero.
        action->update(clampProgress((elapsed - start) / (end - start)));
        break;
    }
    if (m_current >= m_actions.size()) {
        m_finished = true;
    }
}

void Sequence::stop()
{
    // Children that are finished or not yet begun hold no target, so just the running one is
    // stopped.
    if (m_current < m_actions.size() && m_currentStarted) {
        m_actions[m_current]->stop();
    }
    m_currentStarted = false;
    ActionInterval::stop();
}

RefPtr<Action> Sequence::clone() const
{
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& action : m_actions) {
        // Children are copied too, since sharing them would mix the clocks and targets of two
        // running sequences.
        copies.push_back(action->cloneFinite());
    }
    return create(std::move(copies));
}

// --- Spawn ----------------------------------------------------------------------------------

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions))
    , m_actions(std::move(actions))
{
}

RefPtr<Spawn> Spawn::create(std::vector<RefPtr<FiniteTimeAction>> actions)
{
    return RefPtr<Spawn>(new Spawn(withoutNulls(std::move(actions))));
}

RefPtr<Spawn> Spawn::create(std::initializer_list<RefPtr<FiniteTimeAction>> actions)
{
    return create(std::vector<RefPtr<FiniteTimeAction>>(actions));
}

void Spawn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // All children start together and read the node's state before any of them has changed it.
    for (const auto& action : m_actions) {
        action->startWithTarget(target);
    }
}

void Spawn::step(float deltaTime)
{
    m_elapsed += deltaTime;
    update(m_duration <= 0 ? 1.0f : clampProgress((m_elapsed + kTimeEpsilon) / m_duration));
}

bool Spawn::isDone() const
{
    return m_started && m_elapsed + kTimeEpsilon >= m_duration;
}

void Spawn::update(float progress)
{
    RefPtr<Spawn> keepAlive(this);
    // Progress is turned back into seconds and then into each child's own share. With children of
    // 1 and 2 seconds, progress 0.5 means 1 second: the first is complete, the second half way.
    const double now = progress * static_cast<double>(m_duration);
    for (const auto& action : m_actions) {
        if (m_target == nullptr) {
            return;
        }
        const float duration = action->getDuration();
        const float local = duration <= 0 ? 1.0f : clampProgress((now + kTimeEpsilon) / duration);
        // Full progress is passed on as exactly 1, so no child ends short through rounding.
        action->update(progress >= 1.0f ? 1.0f : local);
    }
}

void Spawn::stop()
{
    for (const auto& action : m_actions) {
        action->stop();
    }
    ActionInterval::stop();
}

RefPtr<Action> Spawn::clone() const
{
    std::vector<RefPtr<FiniteTimeAction>> copies;
    for (const auto& action : m_actions) {
        copies.push_back(action->cloneFinite());
    }
    return create(std::move(copies));
}

// --- Repeat, RepeatForever, ease --------------------------------------------------------------

Repeat::Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times)
    : ActionInterval(action->getDuration() * static_cast<float>(times))
    , m_inner(action)
    , m_times(times)
{
}

RefPtr<Repeat> Repeat::create(const RefPtr<FiniteTimeAction>& action, unsigned times)
{
    // Rejected here because the constructor reads the action's duration.
    if (!action) {
        return nullptr;
    }
    return RefPtr<Repeat>(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    if (m_times > 0) {
        m_inner->startWithTarget(target);
    }
}

void Repeat::step(float deltaTime)
{
    RefPtr<Repeat> keepAlive(this);
    double remaining = deltaTime;
    // Spends the frame's time round by round. A 1 second action repeated three times and stepped
    // by 2.5 finishes two rounds and enters the third with 0.5.
    while (m_completed < m_times && m_target != nullptr) {
        const double innerDuration = m_inner->getDuration();
        auto* interval = dynamic_cast<ActionInterval*>(m_inner.get());
        // Instant actions keep no clock, so they count as 0 elapsed; with zero duration all their
        // rounds run in a single step.
        const double innerElapsed = interval ? interval->getElapsed() : 0.0;
        const double untilEnd = innerDuration - innerElapsed;
        if (remaining + kTimeEpsilon < untilEnd) {
            m_inner->step(static_cast<float>(remaining));
            break;
        }
        // The inner action is stepped just to its end, which leaves the rest of the frame for the
        // next round.
        m_inner->step(static_cast<float>(std::max(0.0, untilEnd)));
        m_inner->stop();
        remaining -= std::max(0.0, untilEnd);
        ++m_completed;
        if (m_completed < m_times && m_target != nullptr) {
            m_inner->startWithTarget(m_target);
            if (innerDuration <= 0 && remaining <= kTimeEpsilon) {
                continue; // instant inner actions repeat at once
            }
        }
    }
    m_elapsed += deltaTime;
}

void Repeat::stop()
{
    // After the last round the inner action has already been stopped by step.
    if (m_completed < m_times) {
        m_inner->stop();
    }
    ActionInterval::stop();
}

RefPtr<RepeatForever> RepeatForever::create(const RefPtr<FiniteTimeAction>& action)
{
    if (!action) {
        return nullptr;
    }
    return RefPtr<RepeatForever>(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::step(float deltaTime)
{
    RefPtr<RepeatForever> keepAlive(this);
    m_inner->step(deltaTime);
    // A callback inside the inner action may have stopped this one; the null target then prevents
    // a restart.
    if (m_inner->isDone() && m_target != nullptr) {
        double overshoot = 0;
        if (auto* interval = dynamic_cast<ActionInterval*>(m_inner.get())) {
            // Time beyond the end is carried over so that the cycle does not drift: 0.52 into a
            // 0.5 second action starts the next round at 0.02.
            overshoot = interval->getElapsed() - interval->getDuration();
        }
        m_inner->stop();
        m_inner->startWithTarget(m_target);
        // A zero-length inner action would spin forever inside one frame.
        if (overshoot > 0 && m_inner->getDuration() > 0) {
            m_inner->step(static_cast<float>(overshoot));
        }
    }
}

void RepeatForever::stop()
{
    m_inner->stop();
    Action::stop();
}

EaseExponentialIn::EaseExponentialIn(const RefPtr<FiniteTimeAction>& action)
    : ActionInterval(action->getDuration())
    , m_inner(action)
{
}

RefPtr<EaseExponentialIn> EaseExponentialIn::create(const RefPtr<FiniteTimeAction>& action)
{
    if (!action) {
        return nullptr;
    }
    return RefPtr<EaseExponentialIn>(new EaseExponentialIn(action));
}

void EaseExponentialIn::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void EaseExponentialIn::update(float progress)
{
    // The curve starts slowly: progress 0.5 becomes 2 to the power -5, about 0.03. Both ends are
    // pinned because the formula gives about 0.001 at 0 instead of 0.
    const float eased = progress <= 0.0f ? 0.0f : (progress >= 1.0f ? 1.0f : std::pow(2.0f, 10.0f * (progress - 1.0f)));
    // The inner action is never stepped; its own clock stays at 0 and this action's clock alone
    // decides when it ends.
    m_inner->update(eased);
}

void EaseExponentialIn::stop()
{
    m_inner->stop();
    ActionInterval::stop();
}

} // namespace engine
