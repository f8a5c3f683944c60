#pragma once
// Timed callbacks per (target, key): repeating, once after a delay, or every frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
public:
    using Callback = std::function<void(float)>;

    // interval 0 means every frame; repeat counts the runs after the first (kRepeatForever for no end).
    // A key already pending for the target stays as it is: the new request is ignored.
    void schedule(
        Node* target, const std::string& key, Callback callback, float interval, unsigned repeat, float delay);
    void unschedule(const Node* target, const std::string& key);
    bool isScheduled(const Node* target, const std::string& key) const;
    void scheduleUpdate(Node* target);
    void unscheduleUpdate(const Node* target);
    void unscheduleAllForTarget(const Node* target);

    // One frame: per-frame updates first, then the timers, in the order they were scheduled.
    void update(float deltaTime);
    std::size_t timerCount() const { return m_timers.size(); }
    // Seconds of frame steps before a running target's callback is due: 0 while anything runs
    // every frame, infinity when nothing is scheduled for a running target.
    double secondsUntilNextRun() const;
    // The same, leaving out the checks that run every frame for ever (per-frame updates and
    // repeating schedules without an interval).
    double secondsUntilNextRunBesidesChecks() const;

private:
    struct Timer {
        Node* target = nullptr;
        std::string key;
        Callback callback;
        double interval = 0;
        double delay = 0;
        double elapsed = 0;
        unsigned repeat = 0;
        unsigned timesExecuted = 0;
        bool waitingForDelay = false;
        bool cancelled = false;
    };
    struct UpdateEntry {
        Node* target = nullptr;
        bool cancelled = false;
    };

    double secondsUntilNextRun(bool countChecks) const;

    std::vector<std::shared_ptr<Timer>> m_timers;
    std::vector<std::shared_ptr<UpdateEntry>> m_updates;
};

} // namespace engine
