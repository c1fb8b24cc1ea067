#pragma once

#include "stage/scene/Counted.h"

namespace stage {

class Node;

// Something that runs on a node over frames. The runtime starts it when it is given to a node (`Node::run`),
// steps it once a frame while the node runs, and stops and drops it when it is done, when the node's actions
// are stopped or when the node is cleaned up.
//
// Timing rule of this layer: a timed action completes in the first frame whose accumulated time reaches its
// duration within 0.1 ms (a 1.0 s wait at 1/30 s a frame completes in its 30th frame).
class Action : public Counted {
public:
    // Tolerance of the timing rule, in seconds.
    static constexpr double kTimeEpsilon = 1e-4;

    // Binds the action to its node and resets its progress; may be called again to restart it.
    virtual void start(Node* target);
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Ends the action early or after it is done; the target is unbound. Restores what the action must
    // restore.
    virtual void stop();
    // Seconds the action takes; 0 for instant and endless actions.
    virtual float duration() const { return 0.0f; }
    // Once done: the part of its last step's time that lay beyond its end, which a chain hands on to the
    // next member. 0 for instant and endless actions.
    virtual double leftover() const { return 0.0; }

    Node* target() const { return mTarget; }
    // Untagged actions read -1.
    void setTag(int tag) { mTag = tag; }
    int getTag() const { return mTag; }

protected:
    Action() = default;

private:
    Node* mTarget = nullptr;
    int mTag = -1;
};

// Base of the actions that take a fixed time: tracks elapsed time and calls `update` with the progress 0..1.
class TimedAction : public Action {
public:
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return mDone; }
    float duration() const override { return mDuration; }
    double leftover() const override;
    double elapsed() const { return mElapsed; }

protected:
    // A negative or NaN duration is none: the action completes in its first step.
    explicit TimedAction(float duration) : mDuration(duration > 0.0f ? duration : 0.0f) {}
    // Progress from 0 (start) to 1 (complete); called with 1 exactly once, when the action completes.
    virtual void update(float progress) = 0;

private:
    float mDuration;
    double mElapsed = 0.0;
    bool mDone = false;
};

} // namespace stage
