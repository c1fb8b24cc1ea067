#include "stage/system/Jni.h"

namespace stage {

Jni& Jni::instance() {
    static Jni jni;
    return jni;
}

std::optional<Jni::StaticMethod> Jni::findStaticMethod(const std::string& className, const std::string& name,
                                                       const std::string& signature) {
    mLookups.push_back({className, name, signature});
    return std::nullopt;
}

} // namespace stage
