/*
 * Turns calls about players, trophies, rankings, save data, items and mail into HTTP requests and
 * hands the decoded replies to callbacks. Each connect method of the client builds an Operation
 * from a path and text parameters, then passes it with a ReplyReader function to send, which
 * encodes it through a Connector. When the response arrives, the lambda made in send reads it and
 * either answers the callback or logs in and sends once more. Address, application code and
 * credential are static, so they have to be set before the first operation. The credential also
 * has a stored form in the settings, which getUUID reads back without caching it.
 */
#include "online/Syndrel.h"

#include "BuildSettings.h"
#include "stage/net/HttpClient.h"
#include "stage/system/Base64.h"
#include "stage/system/Log.h"
#include "stage/system/Settings.h"
#include "util/Utility.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <sstream>

namespace Holvaren::Syndrel {

// No lock guards these four. Replies are handled on the main thread, where a repeated request
// reads BASE_URL and a login reads mUUID, so change them from that thread too.
std::string Syndrel::BASE_URL;
std::string Syndrel::UUID_KEYNAME;
std::string Syndrel::mApplicationCode;
std::string Syndrel::mUUID;

namespace {

constexpr const char* kFormType = "application/x-www-form-urlencoded";

// Form encoding; urlEncode reads a C text, so a NUL byte inside is written as "%00" here.
std::string encoded(const std::string& text) {
    // Encodes the text piece by piece between NUL bytes, collecting the pieces in out. For the
    // three bytes 'a', NUL, 'b' the first pass encodes "a" and adds "%00", the second starts at 2,
    // encodes "b" and returns. A NUL at the very end leaves start equal to the size, which find
    // and substr both accept, so the last piece is simply empty.
    std::string out;
    size_t start = 0;
    for (;;) {
        const size_t nul = text.find('\0', start);
        Util::Utility::urlEncode(
            text.substr(start, nul == std::string::npos ? std::string::npos : nul - start).c_str(), out);
        if (nul == std::string::npos) {
            return out;
        }
        out += "%00";
        start = nul + 1;
    }
}

const char* sortText(Sort order) {
    switch (order) {
    case Sort::ASC:
        return "ASC";
    case Sort::DESC:
        return "DESC";
    }
    // Reached for a value that is neither ASC nor DESC; connectRankingList then leaves that
    // parameter out.
    return nullptr;
}

} // namespace

// --- Connector

Syndrel::Connector::~Connector() {
    // Not null here means that connect did not run after the last init, so the count taken in init
    // is still ours to give back.
    if (mRequest != nullptr) {
        mRequest->release();
    }
}

bool Syndrel::Connector::init() {
    // A repeated init drops the unsent request and its callback but keeps the parameters added so
    // far.
    if (mRequest != nullptr) {
        mRequest->release();
    }
    mRequest = stage::HttpRequest::create();
    // Takes the connector's own count, which the destructor, a second init or connect gives back.
    mRequest->retain();
    mRequest->setMethod(stage::HttpRequest::Method::Get);
    return true;
}

// Has no effect before init, and init sets the method back to GET, so the type has to be chosen
// after it.
void Syndrel::Connector::setConnectType(int32_t type) {
    if (mRequest != nullptr) {
        mRequest->setMethod(type == GET ? stage::HttpRequest::Method::Get : stage::HttpRequest::Method::Post);
    }
}

void Syndrel::Connector::setCallback(stage::HttpRequest::Callback handler) {
    if (mRequest != nullptr) {
        mRequest->setCallback(std::move(handler));
    }
}

void Syndrel::Connector::addParam(const std::string& name, const std::string& value) {
    // Both sides are encoded before the "=" goes in, so a "=" or "&" within a name or value cannot
    // be mistaken for a separator once body joins the pairs.
    mParams.push_back(encoded(name) + "=" + encoded(value));
}

// Without this overload a string literal would pick the bool one, since pointer to bool is a
// standard conversion and ranks above building a std::string. A null value is sent as empty text.
// The explicit std::string selects the text overload; passing the pointer on would call this
// method again.
void Syndrel::Connector::addParam(const std::string& name, const char* value) {
    addParam(name, std::string(value != nullptr ? value : ""));
}

void Syndrel::Connector::addParam(const std::string& name, int value) {
    addParam(name, std::to_string(value));
}

void Syndrel::Connector::addParam(const std::string& name, long value) {
    addParam(name, std::to_string(value));
}

void Syndrel::Connector::addParam(const std::string& name, unsigned long value) {
    addParam(name, std::to_string(value));
}

void Syndrel::Connector::addParam(const std::string& name, bool value) {
    addParam(name, std::string(value ? "1" : "0"));
}

void Syndrel::Connector::addParam(const std::string& name, double value) {
    // The stream's default format rounds and may switch to an exponent: 0.5 gives "0.5", 1234567.0
    // gives "1.23457e+06". Pass a text instead where more digits matter.
    std::ostringstream out;
    out << value;
    addParam(name, out.str());
}

std::string Syndrel::Connector::body() const {
    std::string body;
    for (size_t i = 0; i < mParams.size(); ++i) {
        // The separator goes before every pair but the first: "a=1" and "b=2" give "a=1&b=2", and
        // no parameters give an empty body.
        if (i > 0) {
            body += "&";
        }
        body += mParams[i];
    }
    return body;
}

bool Syndrel::Connector::connect(const std::string& url) {
    if (mRequest == nullptr) {
        return false;
    }
    mRequest->setUrl(url);
    mRequest->setBody(body());
    // The method must be final by now, because it decides whether the form type is set.
    if (mRequest->method() == stage::HttpRequest::Method::Post) {
        mRequest->setContentType(kFormType);
    }
    stage::HttpClient::instance().send(mRequest);
    // Gives up the connector's count after the client has been handed the request. Clearing the
    // pointer keeps the destructor from releasing it a second time, and makes another connect
    // return false until init is called again.
    mRequest->release();
    mRequest = nullptr;
    return true;
}

// --- static state

bool Syndrel::init(const std::string& code) {
    mApplicationCode = code;
    // Overwrites whatever setDebug or setUrl chose, and the next line does the same to
    // setUUIDParamName, so those calls belong after this one.
    BASE_URL = BuildSettings::SERVICE_URL;
    UUID_KEYNAME = "UUID";
    // Clears the cached credential alone; a stored one stays in the settings. To log in with it,
    // pass the result of getUUID to setUUID.
    mUUID = "";
    return true;
}

bool Syndrel::init(const std::string& code, const std::string& uuid) {
    mApplicationCode = code;
    // With persist false the credential is cached and the settings are not touched. This overload
    // sets no address, so the other init, setDebug or setUrl has to supply one.
    setUUID(uuid, false);
    return true;
}

void Syndrel::setApplicationCode(const std::string& code) {
    mApplicationCode = code;
}

void Syndrel::setDebug() {
    BASE_URL = BuildSettings::SERVICE_DEBUG_URL;
}

void Syndrel::setUrl(const std::string& address) {
    std::string base = address;
    // Removes a single slash: "host" and "host/" both become "host/api/", while "host//" becomes
    // "host//api/". The result ends in "/" because send appends the operation's path directly.
    if (!base.empty() && base.back() == '/') {
        base.pop_back();
    }
    BASE_URL = base + "/api/";
}

// --- credential

std::string Syndrel::cipherStr(const std::string& text) {
    // The key repeats over the text, and its size is the divisor below, so it must hold at least
    // one byte.
    const std::string key = BuildSettings::UUID_KEY;
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i) {
        // XOR with the key byte, then all bits inverted: text 0x41 with key 0x0F gives 0x4E, then
        // 0xB1. The result can be any byte value, NUL included, which is why setUUID wraps it in
        // Base64 before storing it as text.
        out[i] = static_cast<char>(
            ~(static_cast<unsigned char>(text[i]) ^ static_cast<unsigned char>(key[i % key.size()])));
    }
    return out;
}

std::string Syndrel::decodeStr(const std::string& bytes, size_t length) {
    const std::string key = BuildSettings::UUID_KEY;
    // A length beyond the input is cut to the input, so no byte past its end is read.
    const size_t count = std::min(length, bytes.size());
    std::string out(count, '\0');
    for (size_t i = 0; i < count; ++i) {
        // Undoes cipherStr in reverse order, inversion first: 0xB1 becomes 0x4E, and XOR with key
        // 0x0F gives 0x41 again. Both methods must change together, or credentials already stored
        // can no longer be read.
        out[i] = static_cast<char>(static_cast<unsigned char>(~static_cast<unsigned char>(bytes[i])) ^
                                   static_cast<unsigned char>(key[i % key.size()]));
    }
    return out;
}

void Syndrel::setUUID(const std::string& uuid, bool persist) {
    mUUID = uuid;
    // An empty credential with persist clears the cache but leaves an earlier stored one in place,
    // so getUUID still returns that one.
    if (!persist || uuid.empty()) {
        return;
    }
    stage::Settings& settings = stage::Settings::instance();
    settings.setString(UUID_KEYNAME, stage::Base64::encode(cipherStr(uuid)));
    // The length is the byte count before Base64. getUUID needs both entries and treats a missing
    // length as damage, so they have to be written together and under the same key name.
    settings.setInt(UUID_KEYNAME + "_L", static_cast<int32_t>(std::min<size_t>(uuid.size(), INT32_MAX)));
}

// Reads the settings on each call and leaves mUUID alone, so the login does not use the result
// until it is given to setUUID.
std::string Syndrel::getUUID() {
    stage::Settings& settings = stage::Settings::instance();
    const std::string stored = settings.getString(UUID_KEYNAME, "");
    if (stored.empty()) {
        return "";
    }
    const int32_t length = settings.getInt(UUID_KEYNAME + "_L", 0);
    std::optional<std::string> scrambled = stage::Base64::decodeText(stored);
    // With 4 decoded bytes, a stored length of 5, 0 or -1 reads as none, while 3 yields the first
    // three bytes. The test for a positive length comes before the cast, which would turn a
    // negative one into a huge size.
    if (!scrambled || length <= 0 || static_cast<size_t>(length) > scrambled->size()) {
        stage::Log::debug("Syndrel: the stored credential is damaged and reads as none");
        return "";
    }
    std::string uuid = decodeStr(*scrambled, static_cast<size_t>(length));
    // The credential ends at its first NUL byte; the bytes 'a', 'b', NUL, 'c' read back as "ab".
    const size_t nul = uuid.find('\0');
    if (nul != std::string::npos) {
        uuid.resize(nul);
    }
    return uuid;
}

void Syndrel::setUUIDParamName(const std::string& name) {
    // Entries stored under the former name are not moved, so choose the name before setUUID or
    // getUUID is used.
    UUID_KEYNAME = name;
}

// --- sending

void Syndrel::setConnectInfo(Connector& connector, stage::HttpRequest::Callback handler) {
    // Must come first: the connector's setters do nothing while it has no request.
    connector.init();
    connector.setConnectType(Connector::POST);
    connector.setCallback(std::move(handler));
}

void Syndrel::logFailure(const std::string& name, Error error) {
    if (error != ERROR_NONE) {
        stage::Log::debug("Syndrel: " + name + " answered " + std::to_string(static_cast<int32_t>(error)));
    }
}

Syndrel::Operation Syndrel::operation(const std::string& path) {
    Operation op;
    // Name and path start out equal. Registration and login then append the application code to
    // the path alone, which keeps it out of the log line.
    op.name = path;
    op.path = path;
    return op;
}

// Sends one operation and, at most once, repeats it after a login. repeat is false for a caller's
// request and true for the second attempt, whose -1 then goes to the callback. With the login in
// between, one call costs at most three requests. The connector ends with this function, while the
// request lives on with the HTTP client.
template <class T>
bool Syndrel::send(Operation op, Reader<T> reader, Callback<T> callback, bool repeat) {
    Connector connector;
    const std::string url = BASE_URL + op.path;
    // The lambda takes this copy, because op itself is still needed below for its method and
    // parameters. It holds the path and not the full address, so a repeat uses the BASE_URL valid
    // at that moment.
    Operation kept = op;
    setConnectInfo(
        connector, [kept = std::move(kept), reader, callback, repeat](const stage::HttpResponse& response) {
            // Without a completed response the reader is not called; the default Reply already
            // carries ERROR_CONNECTION.
            Reply<T> reply = response.completed ? reader(response.status, response.body) : Reply<T>{};
            if (reply.error == ERROR_NEED_LOGIN && kept.relogin && !repeat) {
                logFailure(kept.name, reply.error);
                // The client may end before the login is answered: the lambda captures no pointer
                // to it, and what the login needs is static or copied.
                Syndrel client;
                client.connectPlayerLogin(
                    [kept, reader, callback](std::string, Error loginError) {
                        if (loginError == ERROR_NONE) {
                            // Passing true here is what stops an endless cycle of login and repeat
                            // when the service keeps answering -1.
                            send<T>(kept, reader, callback, true);
                        } else if (callback) {
                            callback(T{}, loginError);
                        }
                    },
                    false);
                return;
            }
            logFailure(kept.name, reply.error);
            if (callback) {
                callback(std::move(reply.result), reply.error);
            }
        });
    // setConnectInfo has set POST, so GET has to be applied after it and before connect.
    if (op.method == Connector::GET) {
        connector.setConnectType(Connector::GET);
    }
    for (const auto& param : op.params) {
        connector.addParam(param.first, param.second);
    }
    return connector.connect(url);
}

bool Syndrel::sendText(Operation op, TextCallback callback) {
    // The envelope reader leaves "data" unread, so the outcome of these operations lies in the
    // error.
    return send<std::string>(std::move(op), ReplyReader::envelope, std::move(callback), false);
}

void Syndrel::executeReLogin() {
    Syndrel client;
    // An empty callback is allowed, since send tests it before each call.
    client.connectPlayerLogin(TextCallback(), false);
}

// --- application and player

bool Syndrel::connectAppInfo(Callback<Application> callback) {
    return send<Application>(operation("app/info"), ReplyReader::application, std::move(callback), false);
}

bool Syndrel::connectSetAppCounter(int32_t a, int32_t b, TextCallback callback) {
    Operation op = operation("app/setcounter");
    // Numbers are kept as decimal text, so a repeat after a login sends exactly the same values.
    op.params = {{"param1", std::to_string(a)}, {"param2", std::to_string(b)}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectPlayerRegist(const std::string& name, bool flag, TextCallback callback) {
    Operation op = operation("players/regist/");
    op.path += mApplicationCode;
    op.params = {{"param1", name}, {"param2", flag ? "1" : "0"}};
    // A -1 goes straight to the callback instead of starting a login. The registration text is
    // handed over as well; mUUID is not changed by it.
    op.relogin = false;
    return send<std::string>(std::move(op), ReplyReader::registration, std::move(callback), false);
}

bool Syndrel::connectPlayerLogin(TextCallback callback, bool flag) {
    Operation op = operation("players/login/");
    op.path += mApplicationCode;
    // The credential is copied when the login is sent, so setUUID has to come first; a later
    // change does not affect a login under way.
    op.params = {{"param1", mUUID}, {"param2", "3"}, {"param3", flag ? "1" : "0"}};
    // Keeps a login answered with -1 from starting another login from within send.
    op.relogin = false;
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectPlayerInfo(Callback<Player> callback) {
    return send<Player>(operation("players/info"), ReplyReader::player, std::move(callback), false);
}

bool Syndrel::connectSetPlayerCounter(int32_t a, int32_t b, TextCallback callback) {
    Operation op = operation("players/setcounter");
    op.params = {{"param1", std::to_string(a)}, {"param2", std::to_string(b)}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectSetPlayerLevel(int32_t a, int32_t b, TextCallback callback) {
    Operation op = operation("players/setlevel");
    op.params = {{"param1", std::to_string(a)}, {"param2", std::to_string(b)}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectSetPlayerMessage(int32_t n, const std::string& text, TextCallback callback) {
    Operation op = operation("players/setmessage");
    op.params = {{"param1", std::to_string(n)}, {"param2", text}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectSetPlayerScore(int32_t a, int32_t b, TextCallback callback) {
    Operation op = operation("players/setscore");
    op.params = {{"param1", std::to_string(a)}, {"param2", std::to_string(b)}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectSetPlayerGold(int32_t a, TextCallback callback) {
    Operation op = operation("players/setgold");
    op.params = {{"param1", std::to_string(a)}};
    return sendText(std::move(op), std::move(callback));
}

// --- notices and device change

bool Syndrel::connectGetInformation(Callback<std::vector<Information>> callback) {
    return send<std::vector<Information>>(operation("information/list"), ReplyReader::informationList,
                                          std::move(callback), false);
}

bool Syndrel::connectRequestChangeTermKey(TextCallback callback) {
    return send<std::string>(operation("term/createkey"), ReplyReader::changeTermKey, std::move(callback),
                             false);
}

bool Syndrel::connectChangeTerm(unsigned long number, const std::string& key, TextCallback callback) {
    Operation op = operation("term/change");
    op.params = {{"param1", std::to_string(number)}, {"param2", key}};
    return send<std::string>(std::move(op), ReplyReader::changeTermKey, std::move(callback), false);
}

// --- trophies and resources

bool Syndrel::connectTrophyList(Callback<std::vector<Trophy>> callback) {
    return send<std::vector<Trophy>>(operation("trophies/list"), ReplyReader::trophyList, std::move(callback),
                                     false);
}

bool Syndrel::connectGetTrophy(int32_t trophyId, TextCallback callback) {
    Operation op = operation("trophies/get");
    op.params = {{"param1", std::to_string(trophyId)}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectHaveTrophyList(Callback<std::vector<HaveTrophy>> callback) {
    return send<std::vector<HaveTrophy>>(operation("trophies/have"), ReplyReader::haveTrophyList,
                                         std::move(callback), false);
}

bool Syndrel::connectResourceData(int32_t resourceId, Callback<ResourceStorage> callback) {
    Operation op = operation("resources/data");
    op.params = {{"param1", std::to_string(resourceId)}};
    return send<ResourceStorage>(std::move(op), ReplyReader::resource, std::move(callback), false);
}

bool Syndrel::connectGetResource(int32_t resourceId, TextCallback callback) {
    Operation op = operation("resources/get");
    op.params = {{"param1", std::to_string(resourceId)}};
    return sendText(std::move(op), std::move(callback));
}

// --- rankings

bool Syndrel::connectRankingList(Sort order1, Sort order2, int32_t count,
                                 Callback<std::vector<Player>> callback, bool self) {
    // self changes the path alone; parameters and reader are the same for both lists.
    Operation op = operation(self ? "rankings/selflist" : "rankings/list");
    if (const char* text = sortText(order1)) {
        op.params.emplace_back("param1", text);
    }
    if (const char* text = sortText(order2)) {
        op.params.emplace_back("param2", text);
    }
    // The names are fixed to the arguments, not to their position: if an order is left out, the
    // count still goes as "param3". DESC, ASC and 50 give param1=DESC, param2=ASC, param3=50.
    op.params.emplace_back("param3", std::to_string(count));
    return send<std::vector<Player>>(std::move(op), ReplyReader::playerList, std::move(callback), false);
}

// --- save data, time and points

bool Syndrel::connectSendSaveData(int32_t slot, const std::string& name, const uint8_t* bytes,
                                  uint32_t length, TextCallback callback) {
    Operation op = operation("savedata/write");
    // Encoded before the method returns, so the caller may free or change the buffer right
    // afterwards, even if a login and a repeat follow. Base64 makes 4 characters of every 3 bytes
    // or part of them, so 10 bytes become 16 characters. With null bytes the length is ignored and
    // an empty text is sent.
    const std::string data =
        bytes != nullptr
            ? stage::Base64::encode(std::string_view(reinterpret_cast<const char*>(bytes), length))
            : "";
    op.params = {{"param1", std::to_string(slot)}, {"param2", name}, {"param3", data}};
    return sendText(std::move(op), std::move(callback));
}

// The reply fills just the data, so the result's slot stays 0 whichever slot was asked for; the
// caller has to remember it.
bool Syndrel::connectGetSaveData(int32_t slot, Callback<SaveDataStorage> callback) {
    Operation op = operation("savedata/read");
    op.params = {{"param1", std::to_string(slot)}};
    return send<SaveDataStorage>(std::move(op), ReplyReader::saveData, std::move(callback), false);
}

bool Syndrel::connectGetListSaveData(Callback<std::vector<SaveDataStorage>> callback) {
    return send<std::vector<SaveDataStorage>>(operation("savedata/list"), ReplyReader::saveDataList,
                                              std::move(callback), false);
}

bool Syndrel::connectGetTime(Callback<DateTime> callback) {
    return send<DateTime>(operation("utils/time"), ReplyReader::time, std::move(callback), false);
}

bool Syndrel::connectPointTransaction(const std::string& text, TextCallback callback) {
    Operation op = operation("points/transaction");
    op.params = {{"param1", text}};
    return send<std::string>(std::move(op), ReplyReader::pointCode, std::move(callback), false);
}

bool Syndrel::connectPointCommit(const std::string& text, TextCallback callback) {
    Operation op = operation("points/commit");
    op.params = {{"param1", text}};
    return sendText(std::move(op), std::move(callback));
}

// --- shop items

bool Syndrel::connectItemList(Callback<std::vector<Item>> callback) {
    Operation op = operation("items/list");
    // The one operation here sent as GET; with no parameters its body is empty, and connect sets
    // no form type.
    op.method = Connector::GET;
    return send<std::vector<Item>>(std::move(op), ReplyReader::itemList, std::move(callback), false);
}

bool Syndrel::connectItemBuy(const std::string& key, PurchaseType currency, TextCallback callback) {
    Operation op = operation("items/buy");
    op.params = {{"param1", key}};
    // A currency other than these two sends the request without "param2".
    if (currency == PurchaseType::GOLD) {
        op.params.emplace_back("param2", "GOLD");
    } else if (currency == PurchaseType::POINT) {
        op.params.emplace_back("param2", "POINT");
    }
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectItemUse(const std::string& key, TextCallback callback) {
    Operation op = operation("items/use");
    op.params = {{"param1", key}};
    return sendText(std::move(op), std::move(callback));
}

// --- support and mail

bool Syndrel::connectGetSupportList(Callback<std::vector<Support>> callback) {
    return send<std::vector<Support>>(operation("supports/list"), ReplyReader::supportList,
                                      std::move(callback), false);
}

bool Syndrel::connectSendMessageToSupport(const std::string& message, TextCallback callback) {
    Operation op = operation("supports/write");
    op.params = {{"param1", message}};
    return sendText(std::move(op), std::move(callback));
}

bool Syndrel::connectGetMailList(MailType box, int32_t page, MailListCallback callback) {
    Operation op = operation("mails/list");
    if (box == MailType::SEND) {
        op.params.emplace_back("param1", "SEND");
    } else if (box == MailType::RECV) {
        op.params.emplace_back("param1", "RECV");
    }
    op.params.emplace_back("param2", std::to_string(page));
    // Splits the MailList that send delivers into the separate list and count the caller's
    // callback takes. For an empty callback adapt must stay empty too: a wrapper around it would
    // pass the test in send and then throw std::bad_function_call. On an error the caller gets an
    // empty list and a count of 0.
    Callback<MailList> adapt;
    if (callback) {
        adapt = [callback = std::move(callback)](MailList list, Error error) {
            callback(std::move(list.mails), list.count, error);
        };
    }
    return send<MailList>(std::move(op), ReplyReader::mailList, std::move(adapt), false);
}

bool Syndrel::connectSendMail(uint32_t toPlayerNumber, const std::string& title, const std::string& message,
                              TextCallback callback) {
    Operation op = operation("mails/write");
    // Empty texts are sent as well, as "param2=" or "param3=", not left out.
    op.params = {{"param1", std::to_string(toPlayerNumber)}, {"param2", title}, {"param3", message}};
    return sendText(std::move(op), std::move(callback));
}

} // namespace Holvaren::Syndrel
