#include "stage/system/AudioPlayer.h"

#include "stage/system/Files.h"

#include <algorithm>

namespace stage {

AudioPlayer& AudioPlayer::instance() {
    static AudioPlayer player;
    return player;
}

void AudioPlayer::reset() {
    *this = AudioPlayer();
}

bool AudioPlayer::found(const std::string& path) const {
    return Files::instance().existsOrReport(path);
}

void AudioPlayer::record(const char* operation, const std::string& path, bool loop, unsigned id, bool found) {
    mCalls.push_back({operation, path, loop, id, found});
}

void AudioPlayer::preloadMusic(const std::string& path) {
    const bool exists = found(path);
    if (exists && std::find(mPreloadedMusic.begin(), mPreloadedMusic.end(), path) == mPreloadedMusic.end()) {
        mPreloadedMusic.push_back(path);
    }
    record("preloadMusic", path, false, 0, exists);
}

void AudioPlayer::playMusic(const std::string& path, bool loop) {
    mMusic = path;
    mLoop = loop;
    mPaused = false;
    mMusicFound = found(path);
    record("playMusic", path, loop, 0, mMusicFound);
}

void AudioPlayer::stopMusic(bool releaseData) {
    if (releaseData) {
        mPreloadedMusic.erase(std::remove(mPreloadedMusic.begin(), mPreloadedMusic.end(), mMusic),
                              mPreloadedMusic.end());
    }
    mMusic.clear();
    mLoop = false;
    mPaused = false;
    mMusicFound = false;
    record("stopMusic");
}

void AudioPlayer::pauseMusic() {
    if (!mMusic.empty()) {
        mPaused = true;
    }
    record("pauseMusic");
}

void AudioPlayer::resumeMusic() {
    mPaused = false;
    record("resumeMusic");
}

void AudioPlayer::setMusicVolume(float volume) {
    mMusicVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayer::setEffectsVolume(float volume) {
    mEffectsVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioPlayer::preloadEffect(const std::string& path) {
    record("preloadEffect", path, false, 0, found(path));
}

unsigned AudioPlayer::playEffect(const std::string& path, bool loop, float, float, float) {
    const unsigned id = mNextEffect++;
    if (mNextEffect == 0) {
        mNextEffect = 1;
    }
    if (loop) {
        mLooping.push_back(id);
    }
    record("playEffect", path, loop, id, found(path));
    return id;
}

void AudioPlayer::stopEffect(unsigned id) {
    mLooping.erase(std::remove(mLooping.begin(), mLooping.end(), id), mLooping.end());
    record("stopEffect", {}, false, id);
}

void AudioPlayer::stopAllEffects() {
    mLooping.clear();
    record("stopAllEffects");
}

std::vector<std::string> AudioPlayer::effectsPlayed() const {
    std::vector<std::string> out;
    for (const Call& call : mCalls) {
        if (call.operation == "playEffect") {
            out.push_back(call.path);
        }
    }
    return out;
}

} // namespace stage
