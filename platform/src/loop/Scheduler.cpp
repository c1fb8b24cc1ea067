/*
 * Steps actions and calls the per-frame updates of running nodes, from two lists kept in the order
 * of adding. Both lists may change while they are walked, so a removal blanks its entry and
 * compact erases the blanks once no pass is under way. An action entry holds one count on its
 * action, but no count is taken on a target: a node has to be taken out of both lists before it is
 * destroyed.
 */
#include "stage/loop/Scheduler.h"

#include <algorithm>

#include "stage/actions/Action.h"
#include "stage/scene/Counted.h"
#include "stage/scene/Node.h"

namespace stage {

void Scheduler::addAction(Node* target, Action* action) {
    if (target == nullptr || action == nullptr) {
        return;
    }
    target->mActionsStarted = true;
    // Retained before removeAction, since the list may hold the last count on an action that is
    // being restarted.
    action->retain();
    // An action runs on one node at a time: running it again restarts it there.
    removeAction(action);
    mActions.push_back(ActionEntry{target, action});
    action->start(target);
}

void Scheduler::removeAction(Action* action) {
    removeWhere([action](const ActionEntry& entry) { return entry.action == action; });
}

void Scheduler::removeActions(Node* target) {
    removeWhere([target](const ActionEntry& entry) { return entry.target == target; });
}

void Scheduler::removeActionsByTag(Node* target, int tag) {
    removeWhere([target, tag](const ActionEntry& entry) {
        return entry.target == target && entry.action->getTag() == tag;
    });
}

template <class Match>
void Scheduler::removeWhere(const Match& match) {
    // Take the entries out before stopping any: a stop may run game code (a blink puts the visibility back
    // through an overridden setVisible) that starts or stops actions and so changes the list.
    std::vector<Action*> removed;
    for (ActionEntry& entry : mActions) {
        if (entry.action != nullptr && match(entry)) {
            // The entry's count moves along with the pointer and is given back after the stop
            // below.
            removed.push_back(entry.action);
            entry.action = nullptr;
        }
    }
    if (removed.empty()) {
        return;
    }
    // During a pass this does nothing, and the blanks stay until the pass ends.
    compact();
    for (Action* action : removed) {
        action->stop();
        action->release();
    }
}

Action* Scheduler::actionByTag(const Node* target, int tag) const {
    for (const ActionEntry& entry : mActions) {
        // The first match in order of adding wins. Blanked entries must be tested for, as the tag
        // is read through the action.
        if (entry.target == target && entry.action != nullptr && entry.action->getTag() == tag) {
            return entry.action;
        }
    }
    return nullptr;
}

int Scheduler::actionCount(const Node* target) const {
    return static_cast<int>(
        std::count_if(mActions.begin(), mActions.end(), [target](const ActionEntry& entry) {
            return entry.target == target && entry.action != nullptr;
        }));
}

int Scheduler::runningActionCount() const {
    return static_cast<int>(std::count_if(mActions.begin(), mActions.end(), [](const ActionEntry& entry) {
        return entry.action != nullptr && entry.target->isRunning();
    }));
}

int Scheduler::timedActionCount() const {
    return static_cast<int>(std::count_if(mActions.begin(), mActions.end(), [](const ActionEntry& entry) {
        // Leaves out actions without a duration and those already done, so what remains is what
        // still needs time to pass.
        return entry.action != nullptr && entry.target->isRunning() && entry.action->duration() > 0.0f &&
               !entry.action->isDone();
    }));
}

void Scheduler::addUpdate(Node* target) {
    // The flag on the node keeps it from being listed twice, without a search.
    if (target == nullptr || target->mUpdateListed) {
        return;
    }
    target->mUpdateListed = true;
    // Tickets only grow and entries are appended, so mUpdates stays sorted by ticket; the binary
    // search in removeUpdate rests on this.
    target->mUpdateTicket = mNextTicket;
    mUpdates.push_back(UpdateEntry{target, mNextTicket});
    ++mNextTicket;
}

void Scheduler::removeUpdate(Node* target) {
    if (target == nullptr || !target->mUpdateListed) {
        return;
    }
    target->mUpdateListed = false;
    const uint64_t ticket = target->mUpdateTicket;
    const auto entry = std::lower_bound(
        mUpdates.begin(), mUpdates.end(), ticket,
        [](const UpdateEntry& candidate, uint64_t wanted) { return candidate.ticket < wanted; });
    if (entry != mUpdates.end() && entry->ticket == ticket && entry->target == target) {
        // The ticket stays in the blanked entry, which keeps the list sorted for later searches.
        entry->target = nullptr;
        ++mRemovedUpdates;
    }
    // Removed entries are skipped; they are dropped in bulk once they are many, not one removal at a time.
    if (mRemovedUpdates * 2 > mUpdates.size()) {
        compact();
    }
}

void Scheduler::tickActions(float dt) {
    // While this is above zero compact leaves the lists alone, so the indices used below stay
    // valid.
    ++mPasses;
    // Entries appended during the pass start ticking next frame; the vector may grow, so index it afresh.
    const size_t count = mActions.size();
    for (size_t i = 0; i < count; ++i) {
        Action* action = mActions[i].action;
        Node* target = mActions[i].target;
        // An action whose node is not running is passed over, not removed: it goes on from where
        // it was once the node runs again.
        if (action == nullptr || !target->isRunning()) {
            continue;
        }
        DispatchScope scope(target);
        // The step may run code that removes this very action; the extra count keeps it alive for
        // the test that follows.
        action->retain();
        action->step(dt);
        // If the step already removed the action, its entry is blank and its count given back, so
        // stopping it here would do both twice.
        if (action->isDone() && mActions[i].action == action) {
            // Blanked before the stop, so that a removal made from within it no longer finds this
            // entry.
            mActions[i].action = nullptr;
            action->stop();
            action->release();
        }
        action->release();
    }
    --mPasses;
    compact();
}

void Scheduler::tickUpdates(float dt) {
    ++mPasses;
    // As with actions, an update added during the pass is first called in the next frame.
    const size_t count = mUpdates.size();
    for (size_t i = 0; i < count; ++i) {
        Node* target = mUpdates[i].target;
        if (target == nullptr || !target->isRunning()) {
            continue;
        }
        DispatchScope scope(target);
        target->onFrame(dt);
    }
    --mPasses;
    compact();
}

void Scheduler::clear() {
    // Both lists are emptied before any action is stopped: a stop that calls back into the
    // scheduler finds nothing left to release a second time.
    std::vector<ActionEntry> actions;
    actions.swap(mActions);
    std::vector<UpdateEntry> updates;
    updates.swap(mUpdates);
    mRemovedUpdates = 0;
    // Nodes that outlive the reset must be able to start their updates again.
    for (const UpdateEntry& entry : updates) {
        if (entry.target != nullptr) {
            entry.target->mUpdating = false;
            entry.target->mUpdateListed = false;
        }
    }
    for (ActionEntry& entry : actions) {
        if (entry.action != nullptr) {
            entry.action->stop();
            entry.action->release();
        }
    }
}

void Scheduler::compact() {
    if (mPasses > 0) {
        return;
    }
    mActions.erase(std::remove_if(mActions.begin(), mActions.end(),
                                  [](const ActionEntry& entry) { return entry.action == nullptr; }),
                   mActions.end());
    // Update blanks are counted, so the list is scanned only if it has some.
    if (mRemovedUpdates > 0) {
        mUpdates.erase(std::remove_if(mUpdates.begin(), mUpdates.end(),
                                      [](const UpdateEntry& entry) { return entry.target == nullptr; }),
                       mUpdates.end());
        mRemovedUpdates = 0;
    }
}

} // namespace stage
