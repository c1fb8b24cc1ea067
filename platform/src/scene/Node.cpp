/*
 * Keeps a tree of nodes and takes it through entry, running and exit. attach() and detachChild()
 * change the links, enterTree() works from parent to children, exitTree() calls the children's
 * hooks before the parent's, and onEntryFinished() is a second pass after entry. Hooks may change
 * the tree during a walk, so walks use snapshots and, where it matters, check mParent and mRunning
 * again. Actions and frame updates are registered with the Runtime's scheduler, and the destructor
 * removes what is left there.
 */
#include "stage/scene/Node.h"

#include <algorithm>

#include "stage/actions/Action.h"
#include "stage/loop/Runtime.h"
#include "stage/system/Log.h"

namespace stage {

Node* Node::create() {
    auto* node = new Node();
    if (node->init()) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

Node::~Node() {
    // Most nodes (every command, every record) never ran an action: they skip the walk of the list.
    if (mActionsStarted) {
        Runtime::instance().scheduler().removeActions(this);
    }
    if (mUpdateListed) {
        Runtime::instance().scheduler().removeUpdate(this);
    }
    if (mChildren.empty()) {
        return;
    }
    for (Node* child : mChildren) {
        // A child held elsewhere outlives this node and must not keep a pointer to it.
        child->mParent = nullptr;
    }
    // Counted on both sides: the children's destructors, run by the clear, may look at the tree.
    ++sChildListChanges;
    mChildren.clear();
    ++sChildListChanges;
}

bool Node::init() {
    return true;
}

void Node::attach(Node* child) {
    if (child == nullptr || child == this) {
        return;
    }
    if (child->mParent == this) {
        Log::debug("stage: attach of a node that is already a child of '" + mName + "'");
        return;
    }
    // Climbs from this node to the root; meeting the child on the way means the link would close a
    // loop.
    for (const Node* up = this; up != nullptr; up = up->mParent) {
        if (up == child) {
            Log::debug("stage: attach of '" + child->mName + "' below itself refused");
            return;
        }
    }
    // Leaving the old parent may drop the last other reference, so the child is held until
    // mChildren has it.
    child->retain();
    if (child->mParent != nullptr) {
        // Moves without cleanup, so the child's actions and updates survive the change of parent.
        child->mParent->detachChild(child, false);
    }
    mChildren.pushBack(child);
    ++sChildListChanges;
    child->mParent = this;
    child->release();
    if (mRunning) {
        child->enterTree();
        // The entry hooks may have moved or finished the child, so its state is read again. If
        // this node's own entry isn't finished, its later onEntryFinished() reaches the child.
        if (mEntryFinished && child->mParent == this && child->mRunning && !child->mEntryFinished) {
            child->onEntryFinished();
        }
    }
}

void Node::detachChild(Node* child, bool cleanup) {
    if (child == nullptr || child->mParent != this) {
        return;
    }
    // Keeps the child alive through its hooks and the erase, which may drop the last reference.
    child->retain();
    if (child->mRunning) {
        // Exit comes before unlinking, so the hooks still see the parent.
        child->exitTree();
    }
    if (cleanup) {
        child->cleanUp();
    }
    // The exit hooks may already have moved it.
    if (child->mParent == this) {
        child->mParent = nullptr;
        mChildren.eraseObject(child);
        ++sChildListChanges;
    }
    child->release();
}

void Node::detach(bool cleanup) {
    if (mParent != nullptr) {
        mParent->detachChild(this, cleanup);
    }
}

void Node::clearChildren(bool cleanup) {
    // detachChild() edits mChildren, hence the copy. A child that a hook has moved elsewhere
    // meanwhile is passed over by the parent check there.
    const RetainVector<Node> snapshot = mChildren;
    for (Node* child : snapshot) {
        detachChild(child, cleanup);
    }
}

Node* Node::child(const std::string& name) const {
    for (Node* node : mChildren) {
        if (node->mName == name) {
            return node;
        }
    }
    return nullptr;
}

Node* Node::childAt(int index) const {
    if (index < 0) {
        return nullptr;
    }
    return mChildren.at(static_cast<size_t>(index));
}

int Node::indexOfChild(const Node* node) const {
    return static_cast<int>(mChildren.indexOf(node));
}

void Node::setOpacity(int opacity) {
    mOpacity = std::clamp(opacity, 0, 255);
}

void Node::setUserData(const std::string& text) {
    // The flag tells an empty text that was set from no text at all.
    mHasUserData = true;
    mUserData = text;
}

void Node::clearUserData() {
    mHasUserData = false;
    mUserData.clear();
}

Action* Node::run(Action* action) {
    if (action == nullptr) {
        return nullptr;
    }
    Runtime::instance().scheduler().addAction(this, action);
    return action;
}

void Node::keepWhileAlive(Counted* object) {
    if (object != nullptr && !mKept.contains(object)) {
        mKept.pushBack(object);
    }
}

Action* Node::actionByTag(int tag) const {
    return Runtime::instance().scheduler().actionByTag(this, tag);
}

void Node::stopAction(Action* action) {
    // An action running on another node is left alone.
    if (action != nullptr && action->target() == this) {
        Runtime::instance().scheduler().removeAction(action);
    }
}

void Node::stopActionByTag(int tag) {
    Runtime::instance().scheduler().removeActionsByTag(this, tag);
}

void Node::stopActions() {
    Runtime::instance().scheduler().removeActions(this);
}

int Node::actionCount() const {
    return Runtime::instance().scheduler().actionCount(this);
}

void Node::startUpdates() {
    if (!mUpdating) {
        mUpdating = true;
        Runtime::instance().scheduler().addUpdate(this);
    }
}

void Node::stopUpdates() {
    if (mUpdating) {
        mUpdating = false;
        Runtime::instance().scheduler().removeUpdate(this);
    }
}

void Node::onFrame(float) {}

void Node::onStageEnter() {}

void Node::onStageExit() {}

void Node::onEntryFinished() {
    if (!mRunning) {
        return;
    }
    // Set before the loop: a child attached by one of these hooks is missing from the snapshot,
    // and attach() finishes its entry only if this flag is already true.
    mEntryFinished = true;
    const RetainVector<Node> snapshot = mChildren;
    for (Node* node : snapshot) {
        if (node->mParent == this && node->mRunning && !node->mEntryFinished) {
            node->onEntryFinished();
        }
    }
}

// Covers the whole subtree and doesn't touch mRunning or the links, so it is independent of
// exitTree().
void Node::cleanUp() {
    stopActions();
    stopUpdates();
    const RetainVector<Node> snapshot = mChildren;
    for (Node* node : snapshot) {
        node->cleanUp();
    }
}

void Node::enterTree() {
    if (mRunning) {
        return;
    }
    mRunning = true;
    // Taken before the hook, because mRunning is already true and attach() itself enters any child
    // added by onStageEnter().
    const RetainVector<Node> snapshot = mChildren;
    onStageEnter();
    for (Node* node : snapshot) {
        // An earlier hook may have moved this child away or taken this node out of the tree.
        if (node->mParent == this && mRunning) {
            node->enterTree();
        }
    }
}

void Node::exitTree() {
    if (!mRunning) {
        return;
    }
    const RetainVector<Node> snapshot = mChildren;
    for (Node* node : snapshot) {
        if (node->mParent == this) {
            node->exitTree();
        }
    }
    // mRunning is still true here, so the hook sees a running node whose snapshot children have
    // left.
    onStageExit();
    mRunning = false;
    mEntryFinished = false;
    // A child attached by an exit hook entered, since this node still ran then; it leaves now. Nothing can
    // enter any more, so each pass leaves one child for good.
    for (;;) {
        auto entered =
            std::find_if(mChildren.begin(), mChildren.end(), [](const Node* node) { return node->mRunning; });
        if (entered == mChildren.end()) {
            break;
        }
        Node* node = *entered;
        // Its exit hook may detach it and drop the last reference.
        node->retain();
        node->exitTree();
        node->release();
    }
}

// Starts the second pass from this node; repeated calls do nothing until it has left and entered
// again.
void Node::finishEntryTree() {
    if (mRunning && !mEntryFinished) {
        onEntryFinished();
    }
}

} // namespace stage
