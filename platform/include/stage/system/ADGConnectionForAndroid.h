#pragma once

#include <string>
#include <vector>

namespace stage {

// The ad network's banner plug-in. Off the device no banner exists; the plug-in records what it was told.
class ADGConnectionForAndroid {
public:
    struct InitArguments {
        std::string locationId;
        std::string adKind;
        std::string horizontal;
        std::string vertical;
    };

    static void initADG(const std::string& locationId, const std::string& adKind,
                        const std::string& horizontal, const std::string& vertical);
    static void showBanner();
    static void hideBanner();

    // The record.
    static ADGConnectionForAndroid& instance();
    void reset() { *this = ADGConnectionForAndroid(); }
    bool isInitialised() const { return !mInits.empty(); }
    // Every initialisation, in order; the last one is in force.
    const std::vector<InitArguments>& inits() const { return mInits; }
    bool isShown() const { return mShown; }
    // "init", "show" and "hide", in order.
    const std::vector<std::string>& calls() const { return mCalls; }

private:
    ADGConnectionForAndroid() = default;

    std::vector<InitArguments> mInits;
    bool mShown = false;
    std::vector<std::string> mCalls;
};

} // namespace stage
