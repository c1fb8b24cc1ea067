#pragma once

#include "stage/actions/Action.h"
#include "stage/scene/Watch.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace stage {

class Node;

// One animated property of one node, keyed by frame. Visibility steps (a key holds until the next);
// the others are linear between keys and hold their end values outside the keyed range. A track moves its
// node only while the range being played overlaps the frames it keys, so a clip never touches what only
// another clip animates (the code's own changes to those nodes stay).
struct TimelineTrack {
    enum class Property { Visible, Opacity, X, Y, Scale };
    std::string node; // names joined by "/", relative to the node the timeline runs on; "" is that node
    Property property = Property::Opacity;
    std::vector<std::pair<float, float>> keys; // (frame, value), ascending frames
};

// Inclusive frame range.
struct TimelineClip {
    int start = 0;
    int end = 0;
};

struct TimelineData {
    float fps = 60.0f;
    int length = 0; // the last frame
    std::map<std::string, TimelineClip> clips;
    std::vector<TimelineTrack> tracks;
};

// A timeline as an action: it stays on its node for good (never done) and plays only when asked. The node
// keeps it alive as long as the node lives, even once the node's actions are stopped.
// One play head: playing a clip or from a frame replaces what plays. Each tick advances the head by
// dt x fps x speed; when it reaches the range end (within 0.1 ms of game time) the end keys are applied, the
// last-frame callback runs (a copy, so it may replace or clear itself, or start another play), and the head
// then loops to the range start or stops. Tracks whose path does not exist under the node are skipped.
class Timeline : public Action {
public:
    static Timeline* create(std::shared_ptr<const TimelineData> data);

    // An unknown clip plays nothing and leaves a debug line; what played before stops.
    void playClip(const std::string& name, bool loop);
    // Plays from the frame to the timeline's last frame.
    void playFromFrame(int frame, bool loop);

    void setLastFrameCallback(std::function<void()> callback);
    void clearLastFrameCallback();

    void setSpeed(float speed);
    float speed() const { return mSpeed; }

    bool isPlaying() const { return mPlaying; }
    // The clip being (or last) played; "" when playing from a frame.
    const std::string& currentClip() const { return mClip; }
    int currentFrame() const;
    bool hasClip(const std::string& name) const;
    const TimelineData& data() const { return *mData; }

    // Running on a node binds the tracks; the play state is kept.
    void start(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

    // Timelines playing on nodes of the running tree (whether something still moves).
    static int playingCount();
    // Of those, the ones playing a clip or part once, which a screen waits for: loops and whole timelines
    // played from frame 0 (a scene's own long show) are left out.
    static int playingOnceCount();

    ~Timeline() override;

protected:
    Timeline();
    bool initWith(std::shared_ptr<const TimelineData> data);

private:
    struct Binding {
        Watch<Node> node;
        const TimelineTrack* track;
    };
    void bind();
    void start(int from, int to, bool loop, const std::string& clip);
    void applyAt(float frame);

    std::shared_ptr<const TimelineData> mData;
    std::vector<Binding> mBindings;
    bool mPlaying = false;
    bool mLoop = false;
    float mSpeed = 1.0f;
    double mHead = 0.0;
    int mFrom = 0;
    int mTo = 0;
    std::string mClip;
    std::function<void()> mCallback;
    unsigned mPlayCount = 0; // changes whenever a new play starts, so a callback's replay is not overridden
};

} // namespace stage
