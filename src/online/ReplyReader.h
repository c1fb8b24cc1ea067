#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "online/Application.h"
#include "online/DateTime.h"
#include "online/HaveTrophy.h"
#include "online/Information.h"
#include "online/Item.h"
#include "online/Player.h"
#include "online/PlayerMail.h"
#include "online/ResourceStorage.h"
#include "online/SaveDataStorage.h"
#include "online/Support.h"
#include "online/SyndrelTypes.h"
#include "online/Trophy.h"

namespace Holvaren::Syndrel {

// What one reply gives the caller: the result, filled only when the error is 0.
template <class T>
struct Reply {
    T result{};
    Error error = ERROR_CONNECTION;
};

// "mails/list" gives a list and a count.
struct MailList {
    std::vector<PlayerMail> mails;
    int32_t count = 0;
};

inline bool operator==(const MailList& a, const MailList& b) {
    return a.mails == b.mails && a.count == b.count;
}

// Reads replies of the web service as functions of the HTTP status and the body, apart from the transport.
//
// The envelope is one JSON object (nothing after it, no NUL byte in the body) holding "error", an object with
// an integer "code", and "data". A status other than 200 or a body that is not such an envelope gives -100.
// With code 0 the operation's "data" is read; a "data" of another kind than the operation reads, a key of
// another JSON type than the record states (an id negative or fractional, an integer beyond 32 bits, a number
// for a text), a list element that is not an object, an "item" text that is not an object of integers, or
// base64 that does not decode, gives -100 as well. An absent or null key keeps its default. Whenever the
// error is not 0 the result is the default one.
class ReplyReader {
public:
    ReplyReader() = delete;

    // The envelope alone, for the operations whose "data" is never read.
    static Reply<std::string> envelope(long status, const std::string& body);
    // Registration: the "data" text.
    static Reply<std::string> registration(long status, const std::string& body);
    static Reply<Application> application(long status, const std::string& body);
    static Reply<Player> player(long status, const std::string& body);
    static Reply<std::vector<Player>> playerList(long status, const std::string& body);
    static Reply<std::vector<Information>> informationList(long status, const std::string& body);
    // "term/createkey" and "term/change": the "changeterm_key" text of the "data" object.
    static Reply<std::string> changeTermKey(long status, const std::string& body);
    static Reply<std::vector<Trophy>> trophyList(long status, const std::string& body);
    static Reply<std::vector<HaveTrophy>> haveTrophyList(long status, const std::string& body);
    static Reply<ResourceStorage> resource(long status, const std::string& body);
    // "savedata/read": the decoded bytes of the "data" text.
    static Reply<SaveDataStorage> saveData(long status, const std::string& body);
    static Reply<std::vector<SaveDataStorage>> saveDataList(long status, const std::string& body);
    static Reply<DateTime> time(long status, const std::string& body);
    // "points/transaction": the "code" text of the "data" object.
    static Reply<std::string> pointCode(long status, const std::string& body);
    static Reply<std::vector<Item>> itemList(long status, const std::string& body);
    static Reply<std::vector<Support>> supportList(long status, const std::string& body);
    static Reply<MailList> mailList(long status, const std::string& body);

    // Fills a player from one JSON object; false (and the player unspecified) when it is not of the stated
    // form.
    static bool readPlayer(const rapidjson::Value& value, Player* player);
};

} // namespace Holvaren::Syndrel
