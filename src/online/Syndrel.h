#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "online/ReplyReader.h"
#include "online/SyndrelTypes.h"
#include "stage/net/HttpRequest.h"

namespace Holvaren::Syndrel {

// Client of the player-data web service. Every object is interchangeable: the service address, the
// application code and the player credential are static and shared by all of them. Screens hold one by value.
//
// Every operation sends one request and returns at once (true once the request is handed to the HTTP
// client); its callback is called exactly once, on the main thread, in a later frame: with the result and 0,
// or with the default result and the error. A -1 of the service makes the client log in once (flag false) and
// send the same request again; a failed login answers with its code, a repeat answered -1 again with -1.
// Registration and login pass -1 on. Log lines name the operation and the code only.
class Syndrel {
public:
    template <class T>
    using Callback = std::function<void(T, Error)>;
    using TextCallback = Callback<std::string>;
    using MailListCallback = std::function<void(std::vector<PlayerMail>, int32_t, Error)>;

    // One request being built: the form parameters and the HTTP request.
    class Connector {
    public:
        enum ConnectType : int32_t { GET = 0, POST = 1 };

        Connector() = default;
        ~Connector();
        Connector(const Connector&) = delete;
        Connector& operator=(const Connector&) = delete;

        // Makes the request, a GET.
        bool init();
        // GET for 0, POST for any other value.
        void setConnectType(int32_t type);
        void setCallback(stage::HttpRequest::Callback handler);

        // Appends name=value, both form-encoded.
        void addParam(const std::string& name, const std::string& value);
        void addParam(const std::string& name, const char* value);
        void addParam(const std::string& name, int value);
        void addParam(const std::string& name, long value);
        void addParam(const std::string& name, unsigned long value);
        void addParam(const std::string& name, bool value);
        // General format with 6 significant digits.
        void addParam(const std::string& name, double value);

        // Sends the body (the parameters joined with "&", as a form) to the address; false without a request.
        bool connect(const std::string& url);
        std::string getUrl() const { return ""; }
        // The body connect would send.
        std::string body() const;

    private:
        std::vector<std::string> mParams;
        stage::HttpRequest* mRequest = nullptr; // one count until connect hands it over
    };

    Syndrel() = default;
    ~Syndrel() = default;
    Syndrel(const Syndrel&) = delete;
    Syndrel& operator=(const Syndrel&) = delete;

    // The application code; the base URL is the build's service address, the settings key "UUID", no
    // credential cached.
    static bool init(const std::string& code);
    // The application code and a cached credential (not stored); base URL and key stay.
    static bool init(const std::string& code, const std::string& uuid);
    static void setApplicationCode(const std::string& code);
    // The build's debug address.
    static void setDebug();
    // The address without one trailing "/", followed by "/api/".
    static void setUrl(const std::string& address);
    static const std::string& getBaseUrl() { return BASE_URL; }
    static const std::string& getApplicationCode() { return mApplicationCode; }
    static std::string getVersion() { return "1.1.0"; }

    // The credential: cached for the login; with persist, also stored scrambled in the settings (an empty one
    // is never stored).
    static void setUUID(const std::string& uuid, bool persist);
    // The stored credential, or "" when none is stored or the stored entries are damaged.
    static std::string getUUID();
    static void setUUIDParamName(const std::string& name);
    // The scrambler: each byte against the key, from position 0 for every call.
    static std::string cipherStr(const std::string& text);
    static std::string decodeStr(const std::string& bytes, size_t length);

    // Prepares a POST whose reply goes to handler.
    static void setConnectInfo(Connector& connector, stage::HttpRequest::Callback handler);
    // A login with the flag false whose outcome is ignored.
    static void executeReLogin();
    static bool parsePlayer(Player& player, const rapidjson::Value& value) {
        return ReplyReader::readPlayer(value, &player);
    }

    // Application and player.
    bool connectAppInfo(Callback<Application> callback);
    bool connectSetAppCounter(int32_t a, int32_t b, TextCallback callback);
    bool connectPlayerRegist(const std::string& name, bool flag, TextCallback callback);
    bool connectPlayerLogin(TextCallback callback, bool flag);
    bool connectPlayerInfo(Callback<Player> callback);
    bool connectSetPlayerCounter(int32_t a, int32_t b, TextCallback callback);
    bool connectSetPlayerLevel(int32_t a, int32_t b, TextCallback callback);
    bool connectSetPlayerMessage(int32_t n, const std::string& text, TextCallback callback);
    bool connectSetPlayerScore(int32_t a, int32_t b, TextCallback callback);
    bool connectSetPlayerGold(int32_t a, TextCallback callback);
    // Notices and device change.
    bool connectGetInformation(Callback<std::vector<Information>> callback);
    bool connectRequestChangeTermKey(TextCallback callback);
    bool connectChangeTerm(unsigned long number, const std::string& key, TextCallback callback);
    // Trophies and resources.
    bool connectTrophyList(Callback<std::vector<Trophy>> callback);
    bool connectGetTrophy(int32_t trophyId, TextCallback callback);
    bool connectHaveTrophyList(Callback<std::vector<HaveTrophy>> callback);
    bool connectResourceData(int32_t resourceId, Callback<ResourceStorage> callback);
    bool connectGetResource(int32_t resourceId, TextCallback callback);
    // Rankings.
    bool connectRankingList(Sort order1, Sort order2, int32_t count, Callback<std::vector<Player>> callback,
                            bool self);
    // Save data, time and points.
    bool connectSendSaveData(int32_t slot, const std::string& name, const uint8_t* bytes, uint32_t length,
                             TextCallback callback);
    bool connectGetSaveData(int32_t slot, Callback<SaveDataStorage> callback);
    bool connectGetListSaveData(Callback<std::vector<SaveDataStorage>> callback);
    bool connectGetTime(Callback<DateTime> callback);
    bool connectPointTransaction(const std::string& text, TextCallback callback);
    bool connectPointCommit(const std::string& text, TextCallback callback);
    // Shop items.
    bool connectItemList(Callback<std::vector<Item>> callback);
    bool connectItemBuy(const std::string& key, PurchaseType currency, TextCallback callback);
    bool connectItemUse(const std::string& key, TextCallback callback);
    // Support and mail.
    bool connectGetSupportList(Callback<std::vector<Support>> callback);
    bool connectSendMessageToSupport(const std::string& message, TextCallback callback);
    bool connectGetMailList(MailType box, int32_t page, MailListCallback callback);
    bool connectSendMail(uint32_t toPlayerNumber, const std::string& title, const std::string& message,
                         TextCallback callback);

private:
    // One operation as sent: what the log names it, the path after the base URL, the method, the parameters
    // (already in text form) and whether a -1 logs in again.
    struct Operation {
        std::string name;
        std::string path;
        int32_t method = Connector::POST;
        std::vector<std::pair<std::string, std::string>> params;
        bool relogin = true;
    };
    template <class T>
    using Reader = Reply<T> (*)(long, const std::string&);

    template <class T>
    static bool send(Operation operation, Reader<T> reader, Callback<T> callback, bool repeat);
    static void logFailure(const std::string& name, Error error);
    static bool sendText(Operation operation, TextCallback callback);
    static Operation operation(const std::string& path);

    // Base address that every request path follows; empty until the start-up sets it.
    static std::string BASE_URL;
    // Settings key of the stored player credential.
    static std::string UUID_KEYNAME;
    static std::string mApplicationCode;
    // The credential the login sends.
    static std::string mUUID;
};

} // namespace Holvaren::Syndrel
