#pragma once

#include <memory>

namespace stage {

// Base of every engine object. A new object holds one count; `release` destroys it when the count reaches 0.
//
// Rule of this layer: while any dispatch runs (a touch, an action or timeline step, a per-frame update, a
// main-thread task) a release to 0 does not destroy at once; the object is destroyed when the outermost
// dispatch returns. A callback may therefore remove or release its own node, or the object whose method is
// still on the stack, without pulling the ground from under itself.
class Counted {
public:
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    virtual ~Counted();

    void retain();
    void release();
    // Hands one count to the release pool, which gives it back at the end of the frame.
    Counted* autorelease();
    int useCount() const { return mCount; }

protected:
    Counted() = default;

private:
    template <typename T>
    friend class Watch;
    friend class DispatchScope;

    // Shared with every Watch of this object; cleared by the destructor.
    const std::shared_ptr<bool>& aliveFlag();

    int mCount = 1;
    bool mDoomed = false; // waiting, at count 0, for the running dispatch to return
    std::shared_ptr<bool> mAlive;
};

// Marks a dispatch: retains the target (when given) and defers destruction to 0 until the outermost scope
// closes. Scopes nest.
class DispatchScope {
public:
    explicit DispatchScope(Counted* target = nullptr);
    ~DispatchScope();
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

    static bool active();

private:
    friend class Counted;
    static void defer(Counted* object);

    Counted* mTarget;
};

} // namespace stage
