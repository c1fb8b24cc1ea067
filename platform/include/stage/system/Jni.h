#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace stage {

// Lookup of static methods of the Java side. There is no Java side off the device: every lookup finds
// nothing, and callers take their "not found" branch. Lookups are recorded for tests.
class Jni {
public:
    struct StaticMethod {
        std::string className;
        std::string name;
        std::string signature;
        std::function<void()> call;
    };
    struct Lookup {
        std::string className;
        std::string name;
        std::string signature;
    };

    static Jni& instance();
    void reset() { mLookups.clear(); }

    std::optional<StaticMethod> findStaticMethod(const std::string& className, const std::string& name,
                                                 const std::string& signature);
    const std::vector<Lookup>& lookups() const { return mLookups; }

private:
    Jni() = default;
    std::vector<Lookup> mLookups;
};

} // namespace stage
