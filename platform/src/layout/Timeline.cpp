#include "stage/layout/Timeline.h"

#include "stage/scene/Node.h"
#include "stage/system/Log.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {

// Reaching a frame within 0.1 ms of game time counts as reaching it, so float frame times do not lose a
// frame.
double frameEpsilon(float fps) {
    return 0.0001 * fps;
}

Node* resolve(Node* root, const std::string& path) {
    Node* node = root;
    size_t begin = 0;
    while (node != nullptr && begin < path.size()) {
        size_t end = path.find('/', begin);
        if (end == std::string::npos) {
            end = path.size();
        }
        if (end > begin) {
            node = node->child(path.substr(begin, end - begin));
        }
        begin = end + 1;
    }
    return node;
}

float sample(const TimelineTrack& track, float frame) {
    const auto& keys = track.keys;
    if (frame <= keys.front().first) {
        return keys.front().second;
    }
    if (frame >= keys.back().first) {
        return keys.back().second;
    }
    size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].first <= frame) {
        ++i;
    }
    const auto& [fromFrame, fromValue] = keys[i];
    const auto& [toFrame, toValue] = keys[i + 1];
    if (track.property == TimelineTrack::Property::Visible || toFrame <= fromFrame) {
        return fromValue;
    }
    return fromValue + (toValue - fromValue) * ((frame - fromFrame) / (toFrame - fromFrame));
}

// Every live timeline, for playingCount(). Main thread only, like all of the tree.
std::vector<Timeline*>& liveTimelines() {
    static std::vector<Timeline*> timelines;
    return timelines;
}

} // namespace

Timeline::Timeline() {
    liveTimelines().push_back(this);
}

Timeline::~Timeline() {
    auto& live = liveTimelines();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

int Timeline::playingCount() {
    int count = 0;
    for (const Timeline* timeline : liveTimelines()) {
        if (timeline->mPlaying && timeline->target() != nullptr && timeline->target()->isRunning()) {
            ++count;
        }
    }
    return count;
}

int Timeline::playingOnceCount() {
    int count = 0;
    for (const Timeline* timeline : liveTimelines()) {
        if (timeline->mPlaying && !timeline->mLoop && !(timeline->mClip.empty() && timeline->mFrom == 0) &&
            timeline->target() != nullptr && timeline->target()->isRunning()) {
            ++count;
        }
    }
    return count;
}

Timeline* Timeline::create(std::shared_ptr<const TimelineData> data) {
    auto* timeline = new Timeline();
    if (timeline->initWith(std::move(data))) {
        timeline->autorelease();
        return timeline;
    }
    delete timeline;
    return nullptr;
}

bool Timeline::initWith(std::shared_ptr<const TimelineData> data) {
    if (!data) {
        return false;
    }
    mData = std::move(data);
    return true;
}

bool Timeline::hasClip(const std::string& name) const {
    return mData->clips.count(name) != 0;
}

void Timeline::playClip(const std::string& name, bool loop) {
    auto it = mData->clips.find(name);
    if (it == mData->clips.end()) {
        Log::debug("Timeline: no clip \"" + name + "\"");
        ++mPlayCount;
        mPlaying = false;
        return;
    }
    start(it->second.start, it->second.end, loop, name);
}

void Timeline::playFromFrame(int frame, bool loop) {
    start(std::clamp(frame, 0, std::max(0, mData->length)), std::max(0, mData->length), loop, "");
}

void Timeline::setLastFrameCallback(std::function<void()> callback) {
    mCallback = std::move(callback);
}

void Timeline::clearLastFrameCallback() {
    mCallback = nullptr;
}

void Timeline::setSpeed(float speed) {
    mSpeed = std::isfinite(speed) ? std::max(0.0f, speed) : 1.0f;
}

int Timeline::currentFrame() const {
    return static_cast<int>(std::floor(mHead + frameEpsilon(mData->fps)));
}

void Timeline::start(int from, int to, bool loop, const std::string& clip) {
    ++mPlayCount;
    mFrom = from;
    mTo = to;
    mLoop = loop;
    mClip = clip;
    mHead = from;
    mPlaying = true;
    // Bound again at every play: the nodes a track names may have been added since the timeline was run.
    bind();
    applyAt(static_cast<float>(mHead));
}

void Timeline::start(Node* target) {
    Action::start(target);
    if (target != nullptr) {
        target->keepWhileAlive(this);
    }
    bind();
    if (mPlaying) {
        applyAt(static_cast<float>(mHead));
    }
}

void Timeline::stop() {
    mBindings.clear();
    Action::stop();
}

void Timeline::bind() {
    mBindings.clear();
    Node* root = target();
    if (root == nullptr) {
        return;
    }
    for (const TimelineTrack& track : mData->tracks) {
        if (track.keys.empty()) {
            continue;
        }
        if (Node* node = resolve(root, track.node)) {
            mBindings.push_back({Watch<Node>(node), &track});
        }
    }
}

void Timeline::applyAt(float frame) {
    // By index, on a copy of each binding: a node's overridden setVisible may start another play of this
    // timeline, which binds afresh. The new play has applied its own keys then, so this one stops.
    const unsigned play = mPlayCount;
    for (size_t i = 0; i < mBindings.size() && play == mPlayCount; ++i) {
        const Binding binding = mBindings[i];
        Node* node = binding.node.get();
        const TimelineTrack& track = *binding.track;
        // A track keyed only outside the range being played is not this play's: the node keeps what the
        // code or an earlier play gave it.
        if (node == nullptr || track.keys.back().first < static_cast<float>(mFrom) ||
            track.keys.front().first > static_cast<float>(mTo)) {
            continue;
        }
        const float value = sample(track, frame);
        switch (track.property) {
        case TimelineTrack::Property::Visible: {
            const bool visible = value >= 0.5f;
            // Only a change is passed on: game nodes override setVisible with side effects.
            if (node->isVisible() != visible) {
                node->setVisible(visible);
            }
            break;
        }
        case TimelineTrack::Property::Opacity:
            node->setOpacity(static_cast<int>(std::lround(std::clamp(value, 0.0f, 255.0f))));
            break;
        case TimelineTrack::Property::X: {
            Vec2 position = node->getPosition();
            position.x = value;
            node->setPosition(position);
            break;
        }
        case TimelineTrack::Property::Y: {
            Vec2 position = node->getPosition();
            position.y = value;
            node->setPosition(position);
            break;
        }
        case TimelineTrack::Property::Scale:
            node->setScale(value);
            break;
        }
    }
}

void Timeline::step(float dt) {
    if (!mPlaying) {
        return;
    }
    // As timed actions do, a step of no time (or a NaN) does not move the head.
    if (dt > 0.0f) {
        mHead += static_cast<double>(dt) * mData->fps * mSpeed;
    }
    if (mHead + frameEpsilon(mData->fps) < mTo) {
        applyAt(static_cast<float>(mHead));
        return;
    }
    const double overshoot = std::max(0.0, mHead - mTo);
    mHead = mTo;
    const unsigned play = mPlayCount;
    // Keeps this timeline whole until the step returns, whatever the callback releases.
    DispatchScope scope(this);
    applyAt(static_cast<float>(mTo));
    if (play != mPlayCount) {
        return; // applying the end keys started another play (an overridden setVisible): it replaces this one
    }
    if (mCallback) {
        // A copy: the callback may replace or clear itself, replay this timeline or remove its node.
        std::function<void()> callback = mCallback;
        callback();
    }
    if (play != mPlayCount) {
        return; // the callback started another play
    }
    // Also when the callback cleaned the node up (the bindings are gone then): a play that has reached its
    // end is over, and running the timeline again must not call back at once.
    if (mLoop) {
        const int range = mTo - mFrom;
        mHead = mFrom + (range > 0 ? std::fmod(overshoot, static_cast<double>(range)) : 0.0);
        applyAt(static_cast<float>(mHead));
    } else {
        mPlaying = false;
    }
}

} // namespace stage
