/*
 * Answers directory queries without touching the file system; the function-local static in
 * getInstance makes sure one object is created, even when threads race.
 */
#include "util/DirectoryUtils.h"

namespace Holvaren::Util {

DirectoryUtils* DirectoryUtils::getInstance() {
    static DirectoryUtils* instance = new DirectoryUtils();
    return instance;
}

DirectoryUtils::~DirectoryUtils() = default;

std::vector<std::string>* DirectoryUtils::getFiles(const std::string& /*path*/) {
    return new std::vector<std::string>();
}

std::string DirectoryUtils::getExecutePath() {
    return std::string();
}

} // namespace Holvaren::Util
