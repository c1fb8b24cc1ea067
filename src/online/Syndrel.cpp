#include "online/Syndrel.h"

namespace Holvaren::Syndrel {

std::string Syndrel::BASE_URL;
std::string Syndrel::UUID_KEYNAME;
std::string Syndrel::mApplicationCode;
std::string Syndrel::mUUID;

} // namespace Holvaren::Syndrel
