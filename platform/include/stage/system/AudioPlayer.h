#pragma once

#include <string>
#include <vector>

namespace stage {

// The simple audio engine: one music channel and fire-and-forget effects. Nothing is heard on this machine;
// the player keeps what would be heard as readable state and a call log. Paths resolve through the search
// paths; a missing file is silent (the call still shows in the log, marked not found).
class AudioPlayer {
public:
    struct Call {
        std::string operation; // "preloadMusic", "playMusic", "stopMusic", "pauseMusic", "resumeMusic",
                               // "preloadEffect", "playEffect", "stopEffect", "stopAllEffects"
        std::string path;      // "" for operations without a file
        bool loop = false;
        unsigned id = 0; // effect id for playEffect and stopEffect
        bool found = true;
    };

    static AudioPlayer& instance();
    void reset();

    void preloadMusic(const std::string& path);
    // Replaces whatever music plays.
    void playMusic(const std::string& path, bool loop = false);
    // Stops; the preloaded data stays unless asked.
    void stopMusic(bool releaseData = false);
    // Both are no-ops when there is nothing to pause or resume.
    void pauseMusic();
    void resumeMusic();
    void setMusicVolume(float volume);
    void setEffectsVolume(float volume);

    void preloadEffect(const std::string& path);
    // Returns a new non-zero id per call.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();

    // The music of the channel ("" when stopped or never started), whether it loops, is paused, exists.
    const std::string& music() const { return mMusic; }
    bool isMusicPlaying() const { return !mMusic.empty() && !mPaused; }
    bool musicLoops() const { return mLoop; }
    bool musicPaused() const { return mPaused; }
    bool musicFound() const { return mMusicFound; }
    float musicVolume() const { return mMusicVolume; }
    float effectsVolume() const { return mEffectsVolume; }
    const std::vector<std::string>& preloadedMusic() const { return mPreloadedMusic; }

    // Every effect started, in order.
    std::vector<std::string> effectsPlayed() const;
    // Looping effects not stopped yet.
    std::vector<unsigned> loopingEffects() const { return mLooping; }
    const std::vector<Call>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }

private:
    AudioPlayer() = default;
    bool found(const std::string& path) const;
    void record(const char* operation, const std::string& path = {}, bool loop = false, unsigned id = 0,
                bool found = true);

    std::string mMusic;
    bool mLoop = false;
    bool mPaused = false;
    bool mMusicFound = false;
    float mMusicVolume = 1.0f;
    float mEffectsVolume = 1.0f;
    unsigned mNextEffect = 1;
    std::vector<std::string> mPreloadedMusic;
    std::vector<unsigned> mLooping;
    std::vector<Call> mCalls;
};

} // namespace stage
