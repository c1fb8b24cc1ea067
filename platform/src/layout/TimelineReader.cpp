/*
 * Turns the JSON timeline section into a TimelineData, keeping what is usable and reporting the
 * rest through the walk. readTimeline goes through the fields in file order and hands clips to
 * readClips and each entry of the track list to readTrack, which in turn uses readProperty and
 * readKeys. The clip and track readers return the last frame they saw, and the largest of these
 * becomes the length when the file gives no usable one. A fault costs the smallest part that can
 * be left out: a key, a clip, a field or a track.
 */
#include "TimelineReader.h"

#include <algorithm>
#include <cmath>

namespace stage::layout {

namespace {

// Far beyond any real timeline (about 4.6 hours at 60 fps), and well inside int and float precision.
constexpr int kMaxFrame = 1000000;

// The clips, by name; gives the last frame they reach.
int readClips(Walk& walk, const Json& value, TimelineData& data) {
    int lastFrame = 0;
    if (!value.IsObject()) {
        walk.report("timeline", "\"clips\" must be an object");
        return lastFrame;
    }
    for (auto clip = value.MemberBegin(); clip != value.MemberEnd(); ++clip) {
        const std::string clipName = text(clip->name);
        const Json& range = clip->value;
        // The size test comes before the indexing, since operator[] needs an element to be there.
        // IsInt refuses fractions and numbers beyond int, so GetInt is exact. A clip of one frame,
        // such as [5, 5], passes.
        if (!range.IsArray() || range.Size() != 2 || !range[0].IsInt() || !range[1].IsInt() ||
            range[0].GetInt() < 0 || range[1].GetInt() < range[0].GetInt()) {
            walk.report("timeline/clips/" + clipName, "must be [start, end] with 0 <= start <= end");
            continue;
        }
        // With a repeated clip name the later range replaces the earlier one.
        data.clips[clipName] = TimelineClip{range[0].GetInt(), range[1].GetInt()};
        lastFrame = std::max(lastFrame, range[1].GetInt());
    }
    return lastFrame;
}

bool readProperty(Walk& walk, const std::string& place, const Json& value, TimelineTrack& track) {
    // A value that is no string goes on to the last branch and is reported there like an unknown
    // name.
    const std::string prop = value.IsString() ? text(value) : std::string();
    if (prop == "visible") {
        track.property = TimelineTrack::Property::Visible;
    } else if (prop == "opacity") {
        track.property = TimelineTrack::Property::Opacity;
    } else if (prop == "x") {
        track.property = TimelineTrack::Property::X;
    } else if (prop == "y") {
        track.property = TimelineTrack::Property::Y;
    } else if (prop == "scale") {
        track.property = TimelineTrack::Property::Scale;
    } else {
        walk.report(place, "unknown prop \"" + prop + "\"");
        return false;
    }
    return true;
}

// Sound keys are kept, in frame order; faulty ones are reported and dropped.
bool readKeys(Walk& walk, const std::string& place, const Json& value, TimelineTrack& track) {
    if (!value.IsArray()) {
        walk.report(place, "\"keys\" must be an array of [frame, value]");
        // Returning false makes readTrack drop the whole track, whereas a single bad key below is
        // skipped and the track stays.
        return false;
    }
    for (const Json& key : value.GetArray()) {
        auto pair = numbers(key, 2);
        // Frames are counted in int: a larger one could not be reached or measured.
        if (!pair || (*pair)[0] < 0 || (*pair)[0] > kMaxFrame) {
            walk.report(place,
                        "a key must be [frame, value] with 0 <= frame <= " + std::to_string(kMaxFrame));
            continue;
        }
        track.keys.emplace_back((*pair)[0], (*pair)[1]);
    }
    return true;
}

// One track; gives the last frame it keys. An unsound track is reported and left out.
int readTrack(Walk& walk, const std::string& place, const Json& value, TimelineData& data) {
    if (!value.IsObject()) {
        walk.report(place, "must be an object");
        return 0;
    }
    TimelineTrack track;
    // Cleared by a fault that makes the track unusable; reading goes on all the same, so that one
    // run reports the other faults too.
    bool sound = true;
    bool hasProp = false;
    for (auto f = value.MemberBegin(); f != value.MemberEnd(); ++f) {
        const std::string field = text(f->name);
        const Json& fv = f->value;
        if (field == "node") {
            if (!fv.IsString()) {
                walk.report(place, "\"node\" must be a path of names");
                sound = false;
            } else {
                track.node = text(fv);
            }
        } else if (field == "prop") {
            // Set even if the value turns out to be bad, so that a faulty "prop" is not also
            // reported as missing.
            hasProp = true;
            // The call stands before "&& sound" on purpose: the other way round, an earlier fault
            // would skip it and its reports.
            sound = readProperty(walk, place, fv, track) && sound;
        } else if (field == "keys") {
            sound = readKeys(walk, place, fv, track) && sound;
        } else {
            // An unknown field is only reported; it does not cost the track.
            walk.report(place, "unknown field \"" + field + "\"");
        }
    }
    if (!hasProp) {
        walk.report(place, "missing \"prop\"");
        sound = false;
    }
    auto byFrame = [](const auto& a, const auto& b) { return a.first < b.first; };
    // Misplaced keys are repaired, not refused. The stable sort keeps the file's order among keys
    // of one frame: frames 5, 2, 5 with values a, b, c become 2b, 5a, 5c.
    if (!std::is_sorted(track.keys.begin(), track.keys.end(), byFrame)) {
        walk.report(place, "keys are not in frame order");
        std::stable_sort(track.keys.begin(), track.keys.end(), byFrame);
    }
    int lastFrame = 0;
    if (!track.keys.empty()) {
        // Keys lie within 0..kMaxFrame (refused otherwise), so the conversion is exact.
        lastFrame = static_cast<int>(std::ceil(track.keys.back().first));
    }
    if (sound) {
        data.tracks.push_back(std::move(track));
    }
    return lastFrame;
}

} // namespace

std::shared_ptr<TimelineData> readTimeline(Walk& walk, const Json* value) {
    auto data = std::make_shared<TimelineData>();
    // No section is no fault: the caller gets the defaults of TimelineData, not a null pointer.
    if (value == nullptr) {
        return data;
    }
    if (!value->IsObject()) {
        walk.report("timeline", "must be an object");
        return data;
    }
    bool hasLength = false;
    int lastFrame = 0;
    for (auto it = value->MemberBegin(); it != value->MemberEnd(); ++it) {
        const std::string name = text(it->name);
        const Json& v = it->value;
        if (name == "fps") {
            // Anything unusable becomes 0 and fails the test below, which is written so that a NaN
            // would fail as well. The default rate then stays.
            const float fps =
                v.IsNumber() && fitsFloat(v.GetDouble()) ? static_cast<float>(v.GetDouble()) : 0.0f;
            if (!(fps > 0.0f)) {
                walk.report("timeline", "\"fps\" must be a positive number");
            } else {
                data->fps = fps;
            }
        } else if (name == "length") {
            if (!v.IsInt() || v.GetInt() < 0) {
                walk.report("timeline", "\"length\" must be a frame number");
            } else {
                // A refused length leaves hasLength false, so the length is then derived as if the
                // field were absent.
                data->length = v.GetInt();
                hasLength = true;
            }
        } else if (name == "clips") {
            lastFrame = std::max(lastFrame, readClips(walk, v, *data));
        } else if (name == "tracks") {
            if (!v.IsArray()) {
                walk.report("timeline", "\"tracks\" must be an array");
                // Leaves only this field; the loop goes on with the next one.
                continue;
            }
            for (rapidjson::SizeType i = 0; i < v.Size(); ++i) {
                lastFrame =
                    std::max(lastFrame, readTrack(walk, "timeline/tracks/" + std::to_string(i), v[i], *data));
            }
        } else {
            walk.report("timeline", "unknown field \"" + name + "\"");
        }
    }
    if (!hasLength) {
        // Clips ending at 40 and a last key at 52.5 give a length of 53.
        data->length = lastFrame;
    }
    // Runs after the loop because "length" may follow "clips" in the file. Only a length given by
    // the file can be too short here, since a derived one covers the clips. The clip is reported
    // but kept.
    for (const auto& [clipName, clip] : data->clips) {
        if (clip.end > data->length) {
            walk.report("timeline/clips/" + clipName, "ends after the last frame");
        }
    }
    return data;
}

} // namespace stage::layout
