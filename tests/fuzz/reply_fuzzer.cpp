// The web service's replies: the bytes as the body of a 200 reply to every operation's reader, and as the
// stored entries of the player credential. A reader never stops the program, gives a non-zero code only with
// the default result, and gives the same bytes the same result.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "online/ReplyReader.h"
#include "online/Syndrel.h"
#include "stage/system/Settings.h"

namespace {

using namespace Holvaren::Syndrel;

template <class T>
void check(Reply<T> (*reader)(long, const std::string&), const std::string& body, const char* what) {
    const Reply<T> first = reader(200, body);
    if (first.error != ERROR_NONE && !(first.result == T{})) {
        QelFuzz::fail(std::string(what) + ": an error came with a result");
    }
    const Reply<T> second = reader(200, body);
    if (second.error != first.error || !(second.result == first.result)) {
        QelFuzz::fail(std::string(what) + ": the same bytes read differently");
    }
    if (reader(404, body).error != ERROR_CONNECTION) {
        QelFuzz::fail(std::string(what) + ": a status other than 200 was read");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    QelFuzz::Input input;
    const std::string body(reinterpret_cast<const char*>(data), size);
    check(ReplyReader::envelope, body, "envelope");
    check(ReplyReader::registration, body, "registration");
    check(ReplyReader::application, body, "application");
    check(ReplyReader::player, body, "player");
    check(ReplyReader::playerList, body, "ranking");
    check(ReplyReader::informationList, body, "notices");
    check(ReplyReader::changeTermKey, body, "term key");
    check(ReplyReader::trophyList, body, "trophies");
    check(ReplyReader::haveTrophyList, body, "trophies had");
    check(ReplyReader::resource, body, "resource");
    check(ReplyReader::saveData, body, "save data");
    check(ReplyReader::saveDataList, body, "save slots");
    check(ReplyReader::time, body, "time");
    check(ReplyReader::pointCode, body, "points");
    check(ReplyReader::itemList, body, "items");
    check(ReplyReader::supportList, body, "support");
    check(ReplyReader::mailList, body, "mails");

    // The stored credential: the input's text (up to its first zero byte) and a length from the bytes after.
    const std::vector<std::string> pieces = QelFuzz::splitInput(data, size);
    int32_t length = 0;
    if (pieces.size() > 1) {
        for (unsigned char c : pieces[1].substr(0, 4)) {
            length = static_cast<int32_t>((static_cast<uint32_t>(length) << 8) | c);
        }
    }
    Syndrel::init("fuzz");
    stage::Settings& settings = stage::Settings::instance();
    settings.setString("UUID", pieces[0]);
    settings.setInt("UUID_L", length);
    const std::string uuid = Syndrel::getUUID();
    if (uuid.size() > pieces[0].size() || uuid != Syndrel::getUUID()) {
        QelFuzz::fail("the stored credential read past its text or differently");
    }
    if (!uuid.empty()) {
        Syndrel::setUUID(uuid, true);
        if (Syndrel::getUUID() != uuid) {
            QelFuzz::fail("a credential read back did not survive storing");
        }
    }
    return 0;
}
