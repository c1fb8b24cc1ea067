#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/scene/Counted.h"
#include "stage/scene/Geometry.h"
#include "stage/scene/RetainVector.h"

namespace stage {

class Action;

// A node of the scene tree. Children are kept in insertion order (there is no z-order); lookups by name see
// the direct children only.
//
// Rules of this layer:
// - A node's actions and per-frame update run only while it is in the running scene's tree. Actions given or
//   updates started before the node is attached wait until it enters.
// - `onEntryFinished` passes the hook on to the children; a child attached after its parent's entry has
//   finished gets the hook at once. Overrides call the base first.
// - Hiding a node does not stop its actions or update; opacity never affects visibility or touch.
class Node : public Counted {
public:
    static Node* create();
    ~Node() override;

    // Called once by `create`; false makes `create` delete the node and return null.
    virtual bool init();

    void setName(const std::string& name) { mName = name; }
    const std::string& getName() const { return mName; }

    // Retains the child and appends it last. A child that has a parent is taken from it first (without
    // clean-up). Enters the running tree when this node is running.
    void attach(Node* child);
    // No-op when `child` is not a child of this node. Clean-up stops the child's actions and updates, and
    // those of its whole subtree.
    void detachChild(Node* child, bool cleanup = true);
    // From its parent; no-op without one.
    void detach(bool cleanup = true);
    void clearChildren(bool cleanup = true);

    // First direct child with this name, null when none.
    Node* child(const std::string& name) const;
    // Null out of range.
    Node* childAt(int index) const;
    int childCount() const { return static_cast<int>(mChildren.size()); }
    const std::vector<Node*>& children() const { return mChildren.raw(); }
    // -1 when `node` is not a direct child.
    int indexOfChild(const Node* node) const;
    Node* parent() const { return mParent; }
    // Rises with every change of any node's list of children (attach, detach, the end of a node that had
    // children): an answer found by position in the tree holds while the count stays the same.
    static uint64_t childListChanges() { return sChildListChanges; }

    // Overrides call this base.
    virtual void setVisible(bool visible) {
        mVisible = visible;
        ++mVisibilityWrites;
    }
    bool isVisible() const { return mVisible; }
    // Counts the calls of setVisible, changing or not, so an action can tell its own from others'.
    unsigned visibilityWrites() const { return mVisibilityWrites; }
    // Clamped to 0..255.
    void setOpacity(int opacity);
    int getOpacity() const { return mOpacity; }
    void setColor(Rgb color) { mColor = color; }
    Rgb getColor() const { return mColor; }
    void setPosition(Vec2 position) { mPosition = position; }
    Vec2 getPosition() const { return mPosition; }
    void setContentSize(Size size) { mContentSize = size; }
    Size getContentSize() const { return mContentSize; }
    void setScale(float scale) { mScale = scale; }
    float getScale() const { return mScale; }

    // The free text of the node's extension data; "" when the node has none.
    bool hasUserData() const { return mHasUserData; }
    const std::string& getUserData() const { return mUserData; }
    void setUserData(const std::string& text);
    void clearUserData();

    bool isRunning() const { return mRunning; }
    // True once the entry hook has reached this node while it is running.
    bool hasEntryFinished() const { return mEntryFinished; }

    // Starts the action on this node (it ticks from the next frame while the node runs). Returns the action.
    Action* run(Action* action);
    // Holds a count on the object until this node is destroyed (once, however often it is given): what the
    // node runs for good, such as a timeline, stays valid for whoever keeps a plain pointer to it beside one
    // to the node, even after the node's actions are stopped.
    void keepWhileAlive(Counted* object);
    // First running action with this tag, null when none.
    Action* actionByTag(int tag) const;
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopActions();
    int actionCount() const;

    // Per-frame update: `onFrame` runs once a frame while this node runs, in the order updates were started.
    void startUpdates();
    void stopUpdates();
    bool isUpdating() const { return mUpdating; }
    virtual void onFrame(float dt);

    // Notifications: the node has entered / is leaving the running tree. The layer keeps the running state
    // and walks the children itself (parents enter before their children, children exit before their
    // parents; a child attached by an exit hook leaves right after), so the bases do nothing.
    virtual void onStageEnter();
    virtual void onStageExit();
    // The entry transition has finished. The base marks the node and passes the hook on to its children.
    virtual void onEntryFinished();
    // Stops the actions and update of this node and of every node below it.
    virtual void cleanUp();

protected:
    Node() = default;

private:
    friend class Runtime;
    friend class Scheduler;
    void enterTree();
    void exitTree();
    void finishEntryTree();

    static inline uint64_t sChildListChanges = 0;

    std::string mName;
    RetainVector<Node> mChildren;
    RetainVector<Counted> mKept;
    Node* mParent = nullptr;
    bool mVisible = true;
    unsigned mVisibilityWrites = 0;
    int mOpacity = 255;
    Rgb mColor;
    Vec2 mPosition;
    Size mContentSize;
    float mScale = 1.0f;
    bool mHasUserData = false;
    std::string mUserData;
    bool mRunning = false;
    bool mEntryFinished = false;
    bool mUpdating = false;
    bool mActionsStarted = false; // set by the scheduler once an action was started on this node
    bool mUpdateListed = false;   // the scheduler holds an update entry of this node, with this ticket
    uint64_t mUpdateTicket = 0;
};

} // namespace stage
