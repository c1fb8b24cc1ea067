#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace stage {

class Action;
class Node;

// The runtime's lists of running actions (in the order they were started) and of per-frame updates (in the
// order they were started). Entries belong to nodes; nodes not in the running tree are skipped, not removed.
// Entries added during a pass wait for the next frame; entries removed during a pass are skipped and dropped
// after it.
class Scheduler {
public:
    // Retains the action and starts it on the node.
    void addAction(Node* target, Action* action);
    void removeAction(Action* action);
    void removeActions(Node* target);
    void removeActionsByTag(Node* target, int tag);
    Action* actionByTag(const Node* target, int tag) const;
    int actionCount(const Node* target) const;
    // Running actions of running nodes (whether something still plays).
    int runningActionCount() const;
    // Of those, the ones that take time and are not done yet (endless actions and timelines take none).
    int timedActionCount() const;

    void addUpdate(Node* target);
    void removeUpdate(Node* target);

    // Every running node's actions advance by dt; the done ones are dropped.
    void tickActions(float dt);
    // Every running node's `onFrame`.
    void tickUpdates(float dt);

    // Drops every entry (test set-up).
    void clear();

private:
    struct ActionEntry {
        Node* target;
        Action* action; // holds one count; null once removed
    };
    struct UpdateEntry {
        Node* target;    // null once removed
        uint64_t ticket; // rises with every entry added, so the list stays sorted by it
    };

    // Drops the matching entries first, then stops and releases their actions.
    template <class Match>
    void removeWhere(const Match& match);
    void compact();

    std::vector<ActionEntry> mActions;
    // A node with a live entry is marked and holds its ticket, so adding and removing (a command is created,
    // and registers, many times a frame) neither walk the list nor keep a table beside it.
    std::vector<UpdateEntry> mUpdates;
    uint64_t mNextTicket = 0;
    std::size_t mRemovedUpdates = 0;
    int mPasses = 0;
};

} // namespace stage
