#include "online/Syndrel.h"

#include "BuildSettings.h"

namespace Holvaren::Syndrel {

std::string Syndrel::BASE_URL;
std::string Syndrel::UUID_KEYNAME;
std::string Syndrel::mApplicationCode;
std::string Syndrel::mUUID;

bool Syndrel::init(const std::string& code) {
    mApplicationCode = code;
    BASE_URL = BuildSettings::SERVICE_URL_SECURE;
    UUID_KEYNAME = "UUID";
    mUUID.clear();
    return true;
}

} // namespace Holvaren::Syndrel
