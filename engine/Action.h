/*
 * Declares reference-counted actions that an owner drives by a fixed order of calls:
 * startWithTarget, then step once a frame until isDone answers true, then stop. ActionManager owns
 * the top-level actions, while the combining and easing classes hold inner actions of their own.
 * Finite actions also take update(progress), which works from a fraction of the whole action
 * instead of a time step. What create receives is kept apart from what a run gathers, such as
 * start values and elapsed time, and the clones defined inline here pass on only the former.
 */
#pragma once
// Timed changes of a node: moves, scales, fades, rotations, progress, delays, calls and their
// combinations. Start values are taken when an action starts, not when it is created.
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    // The tag an action has until setTag is called. ActionManager compares tags by plain equality,
    // so a lookup of -1 finds the first untagged action of the target, not nothing.
    static constexpr int kInvalidTag = -1;

    // ActionManager calls this after the action is in its list, so an override can already find or
    // remove the action there.
    virtual void startWithTarget(Node* target);
    // Advances by deltaTime; finished actions report isDone().
    virtual void step(float deltaTime) = 0;
    // ActionManager asks this right after each step, so an action that would be done before its
    // first step still gets that one step.
    virtual bool isDone() const = 0;
    // Called both when an action is removed early and after it has finished, so an override cannot
    // take it as a sign of cancellation. The manager has already taken the action off its list by
    // then.
    virtual void stop();
    // RefPtr<MoveTo> and RefPtr<Action> are unrelated types to the compiler, so overrides cannot
    // narrow the return type and keep this one. The tag is not among the values the inline clones
    // hand to create.
    virtual RefPtr<Action> clone() const = 0;

    Node* getTarget() const { return m_target; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;
    // A plain pointer that does not keep the node alive; ActionManager::update holds its own
    // reference to the node while it steps the node's actions.
    Node* m_target = nullptr;

private:
    int m_tag = kInvalidTag;
};

// An action with a duration; update(progress) gets 0 to 1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    virtual void update(float progress) = 0;
    RefPtr<Action> clone() const override = 0;
    // Gives a copy with the finite type, which the create functions of Repeat, RepeatForever and
    // EaseExponentialIn need and clone() cannot return.
    RefPtr<FiniteTimeAction> cloneFinite() const;

protected:
    explicit FiniteTimeAction(float duration)
        : m_duration(duration)
    {
    }
    float m_duration = 0;
};

// Base for actions that take time. It counts the elapsed seconds itself, so a subclass without
// special timing supplies only update and, if it needs start values, startWithTarget.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float deltaTime) override;
    // The time test alone is not enough: with a duration of 0, 0 >= 0 holds from creation on, and
    // m_started keeps such an action from reading as done before it has begun.
    bool isDone() const override { return m_elapsed >= m_duration && m_started; }
    float getElapsed() const { return static_cast<float>(m_elapsed); }

protected:
    explicit ActionInterval(float duration)
        : FiniteTimeAction(duration)
    {
    }
    // A double, because adding many small frame times to a float loses precision; getElapsed
    // narrows it only for the caller.
    double m_elapsed = 0;
    bool m_started = false;
};

// Runs its effect once, at its start.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float deltaTime) override;
    // Goes by a flag and not by time, since the duration is 0 and a time test would hold before
    // the effect has run.
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;

protected:
    ActionInstant()
        : FiniteTimeAction(0)
    {
    }
    bool m_done = false;
};

// Holds an absolute end point, so the distance covered depends on where the node stands when the
// action starts.
class MoveTo : public ActionInterval {
public:
    static RefPtr<MoveTo> create(float duration, Vec2 position);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RefPtr<Action> clone() const override { return create(m_duration, m_endPosition); }

protected:
    MoveTo(float duration, Vec2 position)
        : ActionInterval(duration)
        , m_endPosition(position)
    {
    }
    Vec2 m_startPosition;
    Vec2 m_endPosition;
};

// Holds an offset instead of an end point, so the same values take nodes at different places to
// different ends.
class MoveBy : public ActionInterval {
public:
    static RefPtr<MoveBy> create(float duration, Vec2 delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RefPtr<Action> clone() const override { return create(m_duration, m_delta); }

private:
    MoveBy(float duration, Vec2 delta)
        : ActionInterval(duration)
        , m_delta(delta)
    {
    }
    Vec2 m_startPosition;
    Vec2 m_delta;
};

class JumpTo : public ActionInterval {
public:
    static RefPtr<JumpTo> create(float duration, Vec2 position, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RefPtr<Action> clone() const override { return create(m_duration, m_endPosition, m_height, m_jumps); }

private:
    JumpTo(float duration, Vec2 position, float height, int jumps)
        : ActionInterval(duration)
        , m_endPosition(position)
        , m_height(height)
        , m_jumps(jumps)
    {
    }
    Vec2 m_startPosition;
    Vec2 m_endPosition;
    float m_height;
    int m_jumps;
};

class ScaleTo : public ActionInterval {
public:
    static RefPtr<ScaleTo> create(float duration, float scale);
    static RefPtr<ScaleTo> create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    // Goes through the two-axis create even for a uniform scale, because the single value is not
    // kept separately from the two axes.
    RefPtr<Action> clone() const override { return create(m_duration, m_endScaleX, m_endScaleY); }

private:
    ScaleTo(float duration, float scaleX, float scaleY)
        : ActionInterval(duration)
        , m_endScaleX(scaleX)
        , m_endScaleY(scaleY)
    {
    }
    float m_startScaleX = 1, m_startScaleY = 1;
    float m_endScaleX, m_endScaleY;
};

class FadeTo : public ActionInterval {
public:
    static RefPtr<FadeTo> create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RefPtr<Action> clone() const override { return create(m_duration, m_endOpacity); }

protected:
    FadeTo(float duration, std::uint8_t opacity)
        : ActionInterval(duration)
        , m_endOpacity(opacity)
    {
    }
    std::uint8_t m_startOpacity = 255;
    std::uint8_t m_endOpacity;
};

// Fixes the end opacity at 255 and inherits the start and the update from FadeTo. It has no step
// that first sets the node to 0.
class FadeIn : public FadeTo {
public:
    static RefPtr<FadeIn> create(float duration);
    // Without this override a copy would come from FadeTo::clone and be a plain FadeTo with the
    // same numbers.
    RefPtr<Action> clone() const override { return create(m_duration); }

private:
    explicit FadeIn(float duration)
        : FadeTo(duration, 255)
    {
    }
};

class FadeOut : public FadeTo {
public:
    static RefPtr<FadeOut> create(float duration);
    RefPtr<Action> clone() const override { return create(m_duration); }

private:
    explicit FadeOut(float duration)
        : FadeTo(duration, 0)
    {
    }
};

class RotateBy : public ActionInterval {
public:
    static RefPtr<RotateBy> create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RefPtr<Action> clone() const override { return create(m_duration, m_degrees); }

private:
    RotateBy(float duration, float degrees)
        : ActionInterval(duration)
        , m_degrees(degrees)
    {
    }
    float m_startRotation = 0;
    float m_degrees;
};

// Drives the percentage of a ProgressTimer.
class ProgressFromTo : public ActionInterval {
public:
    static RefPtr<ProgressFromTo> create(float duration, float fromPercentage, float toPercentage);
    void update(float progress) override;
    RefPtr<Action> clone() const override { return create(m_duration, m_from, m_to); }

protected:
    ProgressFromTo(float duration, float from, float to)
        : ActionInterval(duration)
        , m_from(from)
        , m_to(to)
    {
    }
    float m_from;
    float m_to;
};

// Takes only an end percentage; the 0 given to the base fills m_from until the action starts.
class ProgressTo : public ProgressFromTo {
public:
    static RefPtr<ProgressTo> create(float duration, float toPercentage);
    void startWithTarget(Node* target) override;
    // Passes on m_to alone, so the starting percentage of this run does not reach the copy, which
    // takes its own.
    RefPtr<Action> clone() const override { return create(m_duration, m_to); }

private:
    ProgressTo(float duration, float to)
        : ProgressFromTo(duration, 0, to)
    {
    }
};

class DelayTime : public ActionInterval {
public:
    static RefPtr<DelayTime> create(float duration);
    // Nothing to change on the target: the wait consists only of the time that ActionInterval
    // counts.
    void update(float) override { }
    RefPtr<Action> clone() const override { return create(m_duration); }

private:
    explicit DelayTime(float duration)
        : ActionInterval(duration)
    {
    }
};

class CallFunc : public ActionInstant {
public:
    static RefPtr<CallFunc> create(std::function<void()> function);
    void update(float progress) override;
    // Copies the std::function, so values captured by copy are duplicated, while captured
    // references and pointers still lead to the same objects.
    RefPtr<Action> clone() const override { return create(m_function); }

private:
    explicit CallFunc(std::function<void()> function)
        : m_function(std::move(function))
    {
    }
    std::function<void()> m_function;
};

// Runs its actions one after the other; an instant action at the end runs in the frame in which
// the action before it finishes.
class Sequence : public ActionInterval {
public:
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Sequence> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void step(float deltaTime) override;
    // Replaces the time test of ActionInterval, because actions of zero length at the end may
    // still have to run when the summed time is used up.
    bool isDone() const override { return m_finished; }
    void update(float progress) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    void advance(double elapsed);
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::vector<double> m_endTimes;
    std::size_t m_current = 0;
    bool m_currentStarted = false;
    bool m_finished = false;
};

// Runs its actions together; done when the longest is done.
class Spawn : public ActionInterval {
public:
    static RefPtr<Spawn> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    static RefPtr<Spawn> create(std::initializer_list<RefPtr<FiniteTimeAction>> actions);
    void startWithTarget(Node* target) override;
    void step(float deltaTime) override;
    bool isDone() const override;
    void update(float progress) override;
    void stop() override;
    RefPtr<Action> clone() const override;

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
};

class Repeat : public ActionInterval {
public:
    static RefPtr<Repeat> create(const RefPtr<FiniteTimeAction>& action, unsigned times);
    void startWithTarget(Node* target) override;
    void step(float deltaTime) override;
    // With m_times at 0 this is true from the start, as 0 >= 0. With 3 it turns true once the
    // third run has been counted.
    bool isDone() const override { return m_completed >= m_times; }
    // Runs are counted and advanced through step, so a progress fraction has no meaning here; the
    // empty body only satisfies the pure virtual.
    void update(float) override { }
    void stop() override;
    // The inner action is cloned too, as sharing it would mix the running state of both. The count
    // starts over: a copy of 5 repeats with 2 completed runs all 5.
    RefPtr<Action> clone() const override { return create(m_inner->cloneFinite(), m_times); }

private:
    Repeat(const RefPtr<FiniteTimeAction>& action, unsigned times);
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times;
    unsigned m_completed = 0;
};

// Derives from Action and not FiniteTimeAction because it has no duration. The compiler therefore
// refuses it inside a Sequence, Spawn, Repeat or easing, which could not compute their own length
// from it.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(const RefPtr<FiniteTimeAction>& action);
    void startWithTarget(Node* target) override;
    void step(float deltaTime) override;
    // It ends only by being removed, through the action itself, its tag or its target.
    bool isDone() const override { return false; }
    void stop() override;
    RefPtr<Action> clone() const override { return create(m_inner->cloneFinite()); }

private:
    explicit RepeatForever(const RefPtr<FiniteTimeAction>& action)
        : m_inner(action)
    {
    }
    // The very action that was passed in, not a copy. Giving one action to two wrappers would make
    // them share its elapsed time and start values.
    RefPtr<FiniteTimeAction> m_inner;
};

// Eases the inner action with 2^(10 (t - 1)).
class EaseExponentialIn : public ActionInterval {
public:
    static RefPtr<EaseExponentialIn> create(const RefPtr<FiniteTimeAction>& action);
    void startWithTarget(Node* target) override;
    // By the formula above, t = 0.5 gives 2^-5, about 0.03 of the way, and t = 1 gives exactly 1.
    // The step and isDone of ActionInterval stay in use, so the wrapper keeps the clock.
    void update(float progress) override;
    void stop() override;
    RefPtr<Action> clone() const override { return create(m_inner->cloneFinite()); }

private:
    explicit EaseExponentialIn(const RefPtr<FiniteTimeAction>& action);
    RefPtr<FiniteTimeAction> m_inner;
};

} // namespace engine
