#pragma once

#include <string>

#include "stage/scene/Counted.h"

namespace Holvaren::Util {

// The game's single entry point to sound, over the engine's simple audio player. Takes full sound paths (see
// ResourceConstants) and adds nothing to them. Effects always play at pitch 1.0, pan 0.0 and gain 1.0.
class HVSound : public stage::Counted {
public:
    // Made on first use, never destroyed.
    static HVSound* getInstance();

    void setBGMVolume(float volume);
    void setEffectsVolume(float volume);
    void preloadEffect(std::string path);
    void preloadBackgroundMusic(std::string path);
    void playBackgroundMusic(std::string path, bool loop);
    unsigned int playEffect(std::string path, bool loop);
    void stopEffect(unsigned int id);
    void stopAllEffects();
    // Stops without releasing the music's data.
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

private:
    HVSound() = default;
    ~HVSound() override = default;

    static HVSound* mInstance;
};

} // namespace Holvaren::Util
