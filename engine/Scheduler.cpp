/*
 * Runs callbacks and per-frame updates for nodes as frame time is fed in through update. Both
 * lists hold shared entries, and update walks copies of them, so an entry removed in mid-frame
 * lives on in the copy with its cancelled flag set. Targets are plain pointers that the scheduler
 * does not own, so a node must be unscheduled before it is destroyed. The secondsUntilNextRun
 * queries read the same lists without advancing anything.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"

namespace engine {

namespace {
// Frame steps of 1/60 s must add up to whole intervals (60 frames are one second, not 61).
constexpr double kTimeEpsilon = 1e-6;
// A timer with this repeat value is never counted as finished.
constexpr unsigned kForever = 0xffffffffu;
} // namespace

void Scheduler::schedule(
    Node* target, const std::string& key, Callback callback, float interval, unsigned repeat, float delay)
{
    if (target == nullptr || !callback || isScheduled(target, key)) {
        return;
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    // Without a delay the timer starts on its interval, so the first run comes one interval from
    // now, not at once.
    timer->waitingForDelay = delay > 0.0f;
    m_timers.push_back(std::move(timer));
}

void Scheduler::unschedule(const Node* target, const std::string& key)
{
    auto found = std::find_if(m_timers.begin(), m_timers.end(),
        [&](const std::shared_ptr<Timer>& timer) { return timer->target == target && timer->key == key; });
    // The flag matters as much as the erase: a snapshot held by update may still contain this
    // timer, and it checks the flag before touching the target.
    if (found != m_timers.end()) {
        (*found)->cancelled = true;
        m_timers.erase(found);
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const
{
    return std::any_of(m_timers.begin(), m_timers.end(),
        [&](const std::shared_ptr<Timer>& timer) { return timer->target == target && timer->key == key; });
}

void Scheduler::scheduleUpdate(Node* target)
{
    const bool present = std::any_of(m_updates.begin(), m_updates.end(),
        [&](const std::shared_ptr<UpdateEntry>& entry) { return entry->target == target; });
    if (target != nullptr && !present) {
        m_updates.push_back(std::make_shared<UpdateEntry>(UpdateEntry{target, false}));
    }
}

void Scheduler::unscheduleUpdate(const Node* target)
{
    std::erase_if(m_updates, [&](const std::shared_ptr<UpdateEntry>& entry) {
        if (entry->target == target) {
            entry->cancelled = true;
            return true;
        }
        return false;
    });
}

void Scheduler::unscheduleAllForTarget(const Node* target)
{
    std::erase_if(m_timers, [&](const std::shared_ptr<Timer>& timer) {
        if (timer->target == target) {
            timer->cancelled = true;
            return true;
        }
        return false;
    });
    unscheduleUpdate(target);
}

void Scheduler::update(float deltaTime)
{
    // Snapshots: callbacks may schedule, unschedule or destroy anything, their own target included.
    const std::vector<std::shared_ptr<UpdateEntry>> updates = m_updates;
    // The cancelled test must come first, because the target of a cancelled entry may already be
    // destroyed.
    for (const std::shared_ptr<UpdateEntry>& entry : updates) {
        if (entry->cancelled || !entry->target->isRunning()) {
            continue;
        }
        // Holds the node for the length of the call, in case its own update drops the last other
        // reference.
        RefPtr<Node> keepAlive(entry->target);
        entry->target->update(deltaTime);
    }

    // Taken after the updates above, so a timer they schedule already advances by this frame's
    // step. One scheduled by a timer callback waits for the next frame.
    const std::vector<std::shared_ptr<Timer>> timers = m_timers;
    for (const std::shared_ptr<Timer>& timer : timers) {
        if (timer->cancelled || !timer->target->isRunning()) {
            continue;
        }
        timer->elapsed += deltaTime;
        bool fire = false;
        if (timer->waitingForDelay) {
            if (timer->elapsed + kTimeEpsilon >= timer->delay) {
                // The end of the delay is itself a run. With a delay of 1 s and 1.02 s elapsed,
                // the 0.02 s left over counts towards the first interval.
                timer->elapsed -= timer->delay;
                timer->waitingForDelay = false;
                fire = true;
            }
        } else if (timer->elapsed + kTimeEpsilon >= timer->interval) {
            // Fires at most once per frame and carries the rest over: with an interval of 0.5 and
            // 1.2 elapsed, 0.7 stays and fires again on the next frame.
            timer->elapsed = timer->interval > 0 ? timer->elapsed - timer->interval : 0;
            fire = true;
        }
        if (!fire) {
            continue;
        }
        ++timer->timesExecuted;
        // repeat leaves out the first run: with 2, the third run makes 3 > 2 and ends the timer;
        // with 0, the first run does.
        const bool finished = timer->repeat != kForever && timer->timesExecuted > timer->repeat;
        if (finished) {
            // Removed before the call, so the callback may schedule the same key again.
            unschedule(timer->target, timer->key);
        }
        RefPtr<Node> keepAlive(timer->target);
        // The callback gets the nominal interval, not the time really passed; timers without an
        // interval get the frame step.
        const float elapsedForCallback = timer->interval > 0 ? static_cast<float>(timer->interval) : deltaTime;
        Callback callback = timer->callback; // the timer may be dropped during the call
        callback(elapsedForCallback);
    }
}

double Scheduler::secondsUntilNextRun() const
{
    return secondsUntilNextRun(true);
}

double Scheduler::secondsUntilNextRunBesidesChecks() const
{
    return secondsUntilNextRun(false);
}

double Scheduler::secondsUntilNextRun(bool countChecks) const
{
    double soonest = std::numeric_limits<double>::infinity();
    if (countChecks) {
        for (const std::shared_ptr<UpdateEntry>& entry : m_updates) {
            if (!entry->cancelled && entry->target->isRunning()) {
                return 0;
            }
        }
    }
    for (const std::shared_ptr<Timer>& timer : m_timers) {
        if (timer->cancelled || !timer->target->isRunning()) {
            continue; // a stopped target's timer does not advance
        }
        // A timer still in its delay is not a check yet, so its delay counts in both queries.
        const bool check = timer->interval <= 0 && timer->repeat == kForever && !timer->waitingForDelay;
        if (check && !countChecks) {
            continue;
        }
        const double due = timer->waitingForDelay ? timer->delay : timer->interval;
        // Time carried over can exceed the interval, so the wait is held at 0 or more.
        soonest = std::min(soonest, std::max(0.0, due - timer->elapsed));
    }
    return soonest;
}

} // namespace engine
