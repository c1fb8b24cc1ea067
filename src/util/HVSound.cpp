/*
 * Hands each sound request straight to the engine's AudioPlayer singleton, fetched anew on every
 * call, so this object holds no volume, track or effect state of its own.
 */
#include "util/HVSound.h"

#include "stage/system/AudioPlayer.h"

namespace Holvaren::Util {

// Constant-initialised to null, so getInstance works even when it is called while other globals
// are still being set up.
HVSound* HVSound::mInstance = nullptr;

HVSound* HVSound::getInstance() {
    if (mInstance == nullptr) {
        mInstance = new HVSound();
    }
    return mInstance;
}

void HVSound::setBGMVolume(float volume) {
    stage::AudioPlayer::instance().setMusicVolume(volume);
}

void HVSound::setEffectsVolume(float volume) {
    stage::AudioPlayer::instance().setEffectsVolume(volume);
}

void HVSound::preloadEffect(std::string path) {
    stage::AudioPlayer::instance().preloadEffect(path);
}

void HVSound::preloadBackgroundMusic(std::string path) {
    stage::AudioPlayer::instance().preloadMusic(path);
}

void HVSound::playBackgroundMusic(std::string path, bool loop) {
    stage::AudioPlayer::instance().playMusic(path, loop);
}

unsigned int HVSound::playEffect(std::string path, bool loop) {
    // Only the path and the loop flag vary; pitch, pan and gain are fixed here. The id returned is
    // the one stopEffect expects.
    return stage::AudioPlayer::instance().playEffect(path, loop, 1.0f, 0.0f, 1.0f);
}

void HVSound::stopEffect(unsigned int id) {
    stage::AudioPlayer::instance().stopEffect(id);
}

void HVSound::stopAllEffects() {
    stage::AudioPlayer::instance().stopAllEffects();
}

void HVSound::stopBackgroundMusic() {
    stage::AudioPlayer::instance().stopMusic(false);
}

void HVSound::pauseBackgroundMusic() {
    stage::AudioPlayer::instance().pauseMusic();
}

void HVSound::resumeBackgroundMusic() {
    stage::AudioPlayer::instance().resumeMusic();
}

} // namespace Holvaren::Util
