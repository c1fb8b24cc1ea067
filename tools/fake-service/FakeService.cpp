/*
 * Runs an HTTP server on a loopback address that answers the /api/ paths of a player service from
 * memory. start() binds the port and listens on mThread; handle() then finds the session, records
 * the request, takes a queued fault, lets answer() do the work, and sends or spoils the reply.
 * mMutex guards the state shared by request threads and the owner's calls, and helpers such as
 * save(), log() and takeFault() expect the caller to hold it already. With a state file
 * configured, load() fills the state at construction and save() rewrites the whole file after
 * changes.
 */
#include "FakeService.h"

#include <httplib.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <set>
#include <sstream>

namespace QelFake {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Login issues the cookie under this name and sessionPlayer() searches for the same name, so the
// two cannot drift apart.
const char* kSessionCookie = "QELSESSION";

// Wall-clock seconds since the Unix epoch. Session expiry and the timestamps both come from here,
// so a change of the system clock moves both.
int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Passes the length explicitly, so a text with a zero byte inside is written whole instead of
// ending at that byte. Also serves for member names that are held as std::string.
void writeText(Writer& w, const std::string& text) {
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

void key(Writer& w, const char* name) {
    w.Key(name);
}

// 127.0.0.0/8 or ::1, in numeric form.
bool isLoopback(const std::string& host) {
    in_addr v4{};
    in6_addr v6{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1) {
        return (ntohl(v4.s_addr) >> 24) == 127;
    }
    return inet_pton(AF_INET6, host.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

std::string hostInUrl(const std::string& host) {
    return host.find(':') == std::string::npos ? host : "[" + host + "]";
}

// Timestamp of the built-in records, in the same form as now() produces. Being constant, it keeps
// those replies identical from run to run.
const std::string kFixedTime = "2026-01-01 00:00:00";

// The fields that close every record of the service.
void stamp(Writer& w, const std::string& created, const std::string& modified) {
    // Writes members only, so the caller must have an object open and must close it afterwards.
    key(w, "status");
    w.String("ENABLE");
    key(w, "created");
    writeText(w, created);
    key(w, "modified");
    writeText(w, modified);
}

// Value of one hex digit in either case, or -1 for any other character; formDecode() uses the -1
// to recognise a percent sign that starts no escape.
int hexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Undoes form encoding: "%41+b" becomes "A b". A percent sign without two hex digits after it is
// kept literally, so "100%" and "%4" pass through unchanged rather than failing.
std::string formDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out.push_back(static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2])));
            // Skips the two digits just used; the loop's own increment skips the percent sign.
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Splits at '&' and at the first '=' before decoding, so an encoded separator stays part of its
// value: "param1=a%26b&param2" gives param1 = "a&b" and param2 = "". With "a=b=c" the value is
// "b=c". When a name occurs twice, the later value replaces the earlier one.
std::map<std::string, std::string> parseForm(const std::string& body) {
    std::map<std::string, std::string> params;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('&', at);
        if (end == std::string::npos) {
            end = body.size();
        }
        const std::string pair = body.substr(at, end - at);
        const size_t eq = pair.find('=');
        if (eq == std::string::npos) {
            params[formDecode(pair)] = "";
        } else {
            params[formDecode(pair.substr(0, eq))] = formDecode(pair.substr(eq + 1));
        }
        // When the last pair has no '&' after it, end is the body's size, so this steps past the
        // end and stops the loop.
        at = end + 1;
    }
    return params;
}

// Reads a whole decimal number. Returns false when the parameter is absent, empty or followed by
// other text, as in "12x", and then leaves *out untouched. Negative numbers are accepted, so
// callers that need a range check it themselves.
bool readInt(const std::map<std::string, std::string>& params, const char* name, int64_t* out) {
    auto it = params.find(name);
    if (it == params.end() || it->second.empty()) {
        return false;
    }
    char* end = nullptr;
    const long long value = std::strtoll(it->second.c_str(), &end, 10);
    if (end == nullptr || *end != '\0') {
        return false;
    }
    *out = value;
    return true;
}

// Gives an empty text both for an absent parameter and for an empty one. Where that difference
// matters, as in players/setmessage, the caller has to ask the map itself.
std::string param(const std::map<std::string, std::string>& params, const char* name) {
    auto it = params.find(name);
    return it == params.end() ? std::string() : it->second;
}

// Every text of the value becomes a number and every number a text.
void swapTypes(rapidjson::Value& value, rapidjson::Document::AllocatorType& allocator, bool* changed) {
    if (value.IsString()) {
        value.SetInt(7);
        *changed = true;
    } else if (value.IsNumber() || value.IsBool()) {
        value.SetString("7", allocator);
        *changed = true;
    } else if (value.IsArray()) {
        for (auto& element : value.GetArray()) {
            swapTypes(element, allocator, changed);
        }
    } else if (value.IsObject()) {
        for (auto member = value.MemberBegin(); member != value.MemberEnd(); ++member) {
            swapTypes(member->value, allocator, changed);
        }
    }
}

// The data must already be serialized JSON, because it is pasted in unquoted: code 0 and data null
// give {"error":{"code":0},"data":null}. An empty data string would make the body invalid.
std::string envelope(int code, const std::string& data) {
    return "{\"error\":{\"code\":" + std::to_string(code) + "},\"data\":" + data + "}";
}

const char* kBase64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Turns each three bytes into four characters and pads the rest with '=': "M" gives "TQ==" and
// "Ma" gives "TWE=".
std::string base64(const std::string& bytes) {
    std::string out;
    size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts to uint8_t keep bytes above 127 from being sign-extended, which would set the
        // bits of their neighbours in v.
        const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) |
                           (static_cast<uint8_t>(bytes[i + 1]) << 8) | static_cast<uint8_t>(bytes[i + 2]);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += kBase64[v & 63];
    }
    // One byte is left: its 8 bits fill two characters, the second padded with four zero bits.
    if (i + 1 == bytes.size()) {
        const uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += "==";
    } else if (i + 2 == bytes.size()) {
        const uint32_t v = (static_cast<uint8_t>(bytes[i]) << 16) | (static_cast<uint8_t>(bytes[i + 1]) << 8);
        out += kBase64[(v >> 18) & 63];
        out += kBase64[(v >> 12) & 63];
        out += kBase64[(v >> 6) & 63];
        out += "=";
    }
    return out;
}

} // namespace

// The random seed makes credentials and tokens differ between runs. load() needs no lock because
// no server thread exists yet.
FakeService::FakeService(Options options) : mOptions(std::move(options)), mRandom(std::random_device{}()) {
    load();
}

// The server's handlers capture this, so the thread has to be joined before the members are
// destroyed.
FakeService::~FakeService() {
    stop();
}

// Uses the port start() really bound, so with start(0) the URL has to be asked for after the
// start.
std::string FakeService::baseUrl() const {
    return "http://" + hostInUrl(mOptions.host) + ":" + std::to_string(mPort.load()) + "/api/";
}

// The message of the latest failure, from loading, listening or saving. A later success does not
// clear it, so judge start() by its return value.
std::string FakeService::error() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mError;
}

// Returns the bound port, or -1 with the reason in error(). Port 0 lets the system choose one. If
// the server already runs, the port argument is ignored and the current port comes back. mServer
// and mThread are not guarded by mMutex, so calls of start() and stop() must not overlap.
int FakeService::start(int port) {
    if (mServer) {
        return mPort;
    }
    // Cleared for a restart: stop() leaves it set, and a slow reply would otherwise end its wait
    // at once.
    mStopping = false;
    mServer = std::make_unique<httplib::Server>();
    // One request per connection: a server stopping does not wait for idle connections to time out.
    mServer->set_keep_alive_max_count(1);
    // The library's default, SO_REUSEPORT, would let a second fake share a port that is busy.
    mServer->set_socket_options([](socket_t sock) {
        // Lets a restarted fake take its port again while old connections of that port are still
        // in TIME_WAIT.
        int yes = 1;
        setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
    });
    mServer->Post(R"(/api/(.*))",
                  [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    mServer->Get(R"(/api/(.*))",
                 [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); });
    if (!isLoopback(mOptions.host)) {
        std::lock_guard<std::mutex> lock(mMutex);
        mError = "listens on this machine only: " + mOptions.host + " is not a loopback address";
        // Dropping the server on failure returns the object to its stopped state, so start() may
        // be called again and stop() finds nothing to do.
        mServer.reset();
        return -1;
    }
    int bound = -1;
    if (port == 0) {
        // Binding happens on the calling thread, so a busy port is reported by the return value
        // and the port is known before any request arrives.
        bound = mServer->bind_to_any_port(mOptions.host);
    } else if (mServer->bind_to_port(mOptions.host, port)) {
        bound = port;
    }
    if (bound <= 0) {
        std::lock_guard<std::mutex> lock(mMutex);
        mError = "cannot listen on " + hostInUrl(mOptions.host) + ":" + std::to_string(port) +
                 " (is the port busy?)";
        mServer.reset();
        return -1;
    }
    mPort = bound;
    mThread = std::thread([this] { mServer->listen_after_bind(); });
    // stop() does nothing to a server that has not started listening yet.
    for (int i = 0; i < 5000 && !mServer->is_running(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return bound;
}

// Harmless when nothing runs and when called twice. Do not call it while holding mMutex: join()
// waits for running requests, and those need the mutex to finish.
void FakeService::stop() {
    if (!mServer) {
        return;
    }
    // Set before the server is told to stop, so a reply held back by a Slow fault gives up within
    // about 20 ms instead of keeping join() waiting for the rest of its delay.
    mStopping = true;
    mServer->stop();
    if (mThread.joinable()) {
        mThread.join();
    }
    // Only after the join, because the listening thread works on this object until it ends.
    mServer.reset();
    mPort = -1;
}

// Faults of one path queue up and are used in the order they were added. The path is the one
// handle() looks up: "players/login" without the application code, or "*" for any path.
void FakeService::addFault(const std::string& path, Fault fault) {
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults[path].push_back(std::move(fault));
}

// Reads path=kind[:count], as in "players/login=code-5:2", which makes the next two logins answer
// with code 5. Returns false for a text it cannot read, and then queues nothing. A Reply fault has
// no text form and goes through the other overload. mMutex is not taken here, because that
// overload locks it itself.
bool FakeService::addFault(const std::string& spec) {
    const size_t eq = spec.find('=');
    if (eq == std::string::npos || eq == 0) {
        return false;
    }
    const std::string path = spec.substr(0, eq);
    std::string kind = spec.substr(eq + 1);
    Fault fault;
    const size_t colon = kind.find(':');
    if (colon != std::string::npos) {
        const std::string count = kind.substr(colon + 1);
        char* end = nullptr;
        fault.count = static_cast<int>(std::strtol(count.c_str(), &end, 10));
        // A count is a positive number of uses or -1 for no limit. 0 is refused because
        // takeFault() counts down only positive values and would treat it as unlimited.
        if (count.empty() || *end != '\0' || fault.count == 0 || fault.count < -1) {
            return false;
        }
        // Removes the count before the kinds are compared, so "slow:3" is matched as "slow".
        kind = kind.substr(0, colon);
    }
    if (kind == "slow") {
        fault.kind = FaultKind::Slow;
        // 35 seconds; handle() sends the normal reply after this wait.
        fault.slowMs = 35000;
    } else if (kind == "malformed") {
        fault.kind = FaultKind::Malformed;
    } else if (kind == "wrong-types") {
        fault.kind = FaultKind::WrongTypes;
    } else if (kind == "http500") {
        fault.kind = FaultKind::Status500;
    } else if (kind == "cut") {
        fault.kind = FaultKind::Cut;
    } else if (kind == "need-login") {
        // The size test refuses a bare "code-", whose number would be empty and read as 0.
        fault.kind = FaultKind::NeedLogin;
    } else if (kind.rfind("code-", 0) == 0 && kind.size() > 5) {
        char* end = nullptr;
        fault.kind = FaultKind::Code;
        fault.code = static_cast<int>(std::strtol(kind.c_str() + 5, &end, 10));
        if (*end != '\0') {
            return false;
        }
    } else {
        return false;
    }
    addFault(path, fault);
    return true;
}

void FakeService::clearFaults() {
    std::lock_guard<std::mutex> lock(mMutex);
    mFaults.clear();
}

// Players stay registered; a client that still sends its old cookie gets code -1 until it logs in
// again.
void FakeService::expireLogins() {
    std::lock_guard<std::mutex> lock(mMutex);
    mSessions.clear();
}

// Returns a copy taken under the lock, so the caller can go through it while the server keeps
// recording.
std::vector<FakeService::Request> FakeService::requests() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mRequests;
}

void FakeService::clearRequests() {
    std::lock_guard<std::mutex> lock(mMutex);
    mRequests.clear();
}

std::vector<std::string> FakeService::logLines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLog;
}

// The new number shows in the next app/info reply, both as version_code and as the last part of
// version_text.
void FakeService::setVersion(int32_t versionCode) {
    std::lock_guard<std::mutex> lock(mMutex);
    mVersion = versionCode;
    save();
}

void FakeService::addNotice(const std::string& title, const std::string& description) {
    std::lock_guard<std::mutex> lock(mMutex);
    Notice notice;
    // Ids follow the position in the list, starting at 1. load() numbers the notices the same way,
    // so ids survive a restart without being stored.
    notice.id = static_cast<uint32_t>(mNotices.size() + 1);
    notice.title = title;
    notice.description = description;
    notice.created = now();
    mNotices.push_back(notice);
    save();
}

// Registers a player without a request and returns the credential that players/login expects as
// param1. Message and counter go to the first slot; the other slots keep their defaults.
std::string FakeService::addPlayer(const PlayerSeed& seed) {
    std::lock_guard<std::mutex> lock(mMutex);
    Player player;
    player.number = static_cast<uint32_t>(mPlayers.size() + 1);
    player.credential = credentialText();
    player.name = seed.name;
    player.score = seed.score;
    player.score2 = seed.score2;
    player.message[0] = seed.message;
    player.counter[0] = seed.counter;
    player.created = player.modified = now();
    mPlayers.push_back(player);
    save();
    return player.credential;
}

std::vector<std::pair<std::string, std::string>> FakeService::players() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::pair<std::string, std::string>> out;
    for (const Player& player : mPlayers) {
        // The text is the same object that players/info sends, so a caller can compare it with
        // what a client received.
        out.emplace_back(player.credential, playerJson(player));
    }
    return out;
}

std::map<std::string, int32_t> FakeService::itemsOf(const std::string& credential) const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Player& player : mPlayers) {
        if (player.credential == credential) {
            return player.items;
        }
    }
    // An unknown credential looks the same as a player without items.
    return {};
}

std::string FakeService::newToken(size_t length) {
    static const char kHex[] = "0123456789abcdef";
    std::string out;
    for (size_t i = 0; i < length; ++i) {
        // Each character takes the low four bits of one random number, so 32 characters carry 128
        // bits. The generator is shared, hence the caller must hold mMutex.
        out.push_back(kHex[mRandom() & 15]);
    }
    return out;
}

// 36 characters, in the 8-4-4-4-12 form.
std::string FakeService::credentialText() {
    std::string text = newToken(32);
    // The positions count the dashes already inserted, so they must be used in ascending order: 8,
    // then 13 = 8 + 1 + 4, and so on. 32 digits and 4 dashes make 36.
    for (size_t at : {8u, 13u, 18u, 23u}) {
        text.insert(at, "-");
    }
    return text;
}

// UTC, independent of the machine's time zone. The text is 19 characters long, which fits the
// buffer with its closing zero.
std::string FakeService::now() const {
    const std::time_t t = static_cast<std::time_t>(secondsNow());
    std::tm parts{};
    gmtime_r(&t, &parts);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M:%S", &parts);
    return buffer;
}

void FakeService::log(const std::string& line) {
    mLog.push_back(line);
    // Keeps the newest 10000 lines by dropping the oldest.
    if (mLog.size() > 10000) {
        mLog.erase(mLog.begin());
    }
}

// Picks the fault for one request and uses up one of its counts. Faults queued for the exact path
// come first; those under "*" are tried when that path has none.
bool FakeService::takeFault(const std::string& path, Fault* fault) {
    for (const std::string& scope : {path, std::string("*")}) {
        auto it = mFaults.find(scope);
        if (it == mFaults.end() || it->second.empty()) {
            continue;
        }
        Fault& first = it->second.front();
        *fault = first;
        // The copy for the caller is made before this, since erasing invalidates the reference.
        // With a count of 2 the first call leaves 1 and the second removes the entry, which brings
        // up the next fault in the queue. A count of -1 is not touched and stays at the front
        // until clearFaults().
        if (first.count > 0 && --first.count == 0) {
            it->second.erase(it->second.begin());
        }
        return true;
    }
    return false;
}

// Finds the player behind the session cookie, or returns null when the cookie is missing, unknown
// or expired. The pointer leads into mPlayers, so use it only while mMutex is held and before a
// player is added.
FakeService::Player* FakeService::sessionPlayer(const std::string& cookieHeader, bool* withSession) {
    *withSession = false;
    const std::string prefix = std::string(kSessionCookie) + "=";
    size_t at = cookieHeader.find(prefix);
    if (at == std::string::npos) {
        return nullptr;
    }
    at += prefix.size();
    // The token ends at the next ';' or, when the cookie is the last one in the header, at the end
    // of the text.
    const size_t end = cookieHeader.find(';', at);
    const std::string token =
        cookieHeader.substr(at, end == std::string::npos ? std::string::npos : end - at);
    auto it = mSessions.find(token);
    if (it == mSessions.end()) {
        return nullptr;
    }
    // A session ends in the very second it expires: one created at 1000 for 60 seconds is refused
    // from 1060 on. Expired entries are removed here, when their cookie is used.
    if (it->second.expires <= secondsNow()) {
        mSessions.erase(it);
        return nullptr;
    }
    for (Player& player : mPlayers) {
        if (player.credential == it->second.credential) {
            *withSession = true;
            return &player;
        }
    }
    return nullptr;
}

// Serves one request in two stages: under mMutex it settles the result and logs it, then without
// the lock it writes the reply or spoils it. Thus a reply delayed by a fault does not block other
// requests or the owner's calls.
void FakeService::handle(const httplib::Request& req, httplib::Response& res) {
    std::string path = req.matches.size() > 1 ? std::string(req.matches[1]) : std::string();
    // Registration and login carry the application code in the path.
    std::string code;
    for (const char* prefix : {"players/regist/", "players/login/"}) {
        const std::string p = prefix;
        // "players/login/abc" is split into the code "abc" and the path "players/login", without
        // the slash. Fault lookup, the log and answer() all use this short path.
        if (path.rfind(p, 0) == 0) {
            code = path.substr(p.size());
            path = p.substr(0, p.size() - 1);
            break;
        }
    }

    Fault fault;
    bool faulty = false;
    Answer result;
    bool withSession = false;
    {
        std::lock_guard<std::mutex> lock(mMutex);
        Player* player = sessionPlayer(req.get_header_value("Cookie"), &withSession);
        // Recorded before anything is decided, so refused and unknown requests appear too. The
        // path is kept as it was sent, application code included.
        mRequests.push_back({req.method, req.matches.size() > 1 ? std::string(req.matches[1]) : std::string(),
                             req.body, req.get_header_value("Content-Type"), withSession,
                             req.get_header_value("Cookie")});
        faulty = takeFault(path, &fault);
        // These answer without doing what was asked; the others do it and then lose or spoil the reply.
        const bool refused =
            faulty && (fault.kind == FaultKind::NeedLogin || fault.kind == FaultKind::Status500 ||
                       fault.kind == FaultKind::Code || fault.kind == FaultKind::Reply);
        if (refused) {
            // -1 is the same code that a missing login gives, so a client cannot tell the fault
            // from a real expiry. The 0 is a placeholder that Code, Status500 and Reply replace
            // further down.
            result.code = fault.kind == FaultKind::NeedLogin ? -1 : 0;
        } else if ((path == "players/regist" || path == "players/login") && code != mOptions.appCode) {
            result.code = 3;
        } else {
            bool needsLogin = false;
            // items/list is the one path read with GET. A wrong method gets the same 404 as an
            // unknown path.
            const bool known = path == "items/list" ? req.method == "GET" : req.method == "POST";
            if (!known) {
                res.status = 404;
                log(req.method + " " + path + " -> HTTP 404");
                return;
            }
            result = answer(path, parseForm(req.body), player, needsLogin);
            if (needsLogin) {
                result = Answer();
                result.code = -1;
            }
            // 404 is a marker from answer() for an unknown path; it becomes an HTTP status here
            // and is not sent as an error code.
            if (result.code == 404) {
                res.status = 404;
                log(req.method + " " + path + " -> HTTP 404");
                return;
            }
        }
        if (faulty && fault.kind == FaultKind::Code) {
            result.code = fault.code;
            result.data = "null";
        }
        log(req.method + " " + path + " -> " + std::to_string(result.code) + (faulty ? " (fault)" : ""));
    }

    // Set before the fault is applied, so a login whose body is then spoiled still hands out its
    // cookie.
    if (!result.setCookie.empty()) {
        res.set_header("Set-Cookie", result.setCookie);
    }
    std::string body = envelope(result.code, result.data);
    if (faulty) {
        switch (fault.kind) {
        case FaultKind::Slow:
            // Sleeps in short steps to notice mStopping soon after stop() sets it.
            for (int waited = 0; waited < fault.slowMs && !mStopping; waited += 20) {
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            break;
        case FaultKind::Malformed:
            // The JSON breaks off after a member name, so a parser must fail although status and
            // length are right.
            body = "{\"error\":{\"code\":0},\"data\":{\"id\":";
            break;
        case FaultKind::WrongTypes: {
            rapidjson::Document document;
            document.Parse(body.c_str());
            bool changed = false;
            if (document.HasMember("data")) {
                swapTypes(document["data"], document.GetAllocator(), &changed);
            }
            // A reply whose data is null has nothing to swap, so the error code becomes a text
            // instead and the reply still has a wrong type.
            if (!changed) {
                document["error"]["code"].SetString("0");
            }
            rapidjson::StringBuffer buffer;
            Writer writer(buffer);
            document.Accept(writer);
            body = buffer.GetString();
            break;
        }
        case FaultKind::Status500:
            res.status = 500;
            res.set_content("{\"error\":{\"code\":0},\"data\":null}", "application/json");
            return;
        case FaultKind::Cut:
            // Announces 100 bytes more than the body has, sends half of it and then reports
            // failure, so the connection breaks inside the reply. The body is captured by value
            // because the provider runs after handle() has returned.
            res.set_content_provider(body.size() + 100, "application/json",
                                     [body](size_t offset, size_t, httplib::DataSink& sink) {
                                         if (offset == 0) {
                                             sink.write(body.data(), body.size() / 2);
                                             return true;
                                         }
                                         return false;
                                     });
            return;
        case FaultKind::Reply:
            // The status and body come from the fault unchanged, without the usual envelope.
            res.status = fault.status;
            res.set_content(fault.body, "application/json");
            return;
        default:
            break;
        }
    }
    res.status = 200;
    res.set_content(body, "application/json");
}

// The player object used by players/info, the rankings and players(). The caller must hold mMutex.
std::string FakeService::playerJson(const Player& player) const {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    std::string items;
    {
        // The item counts get a writer of their own because the "item" member is a text that
        // contains JSON, not a nested object. A client has to parse it a second time.
        rapidjson::StringBuffer itemBuffer;
        Writer iw(itemBuffer);
        iw.StartObject();
        for (const auto& entry : player.items) {
            // Inside an object the writer takes strings and values in turn, so this text becomes
            // the member name.
            writeText(iw, entry.first);
            iw.Int(entry.second);
        }
        iw.EndObject();
        items = itemBuffer.GetString();
    }
    w.StartObject();
    key(w, "id");
    w.Uint(player.number);
    key(w, "player_number");
    w.Uint(player.number);
    key(w, "name");
    writeText(w, player.name);
    key(w, "vip_rank");
    w.Int(0);
    key(w, "lv");
    w.Int(player.lv);
    key(w, "exp");
    w.Int(player.exp);
    key(w, "score");
    w.Int(player.score);
    key(w, "score2");
    w.Int(player.score2);
    key(w, "ranking_update");
    // Follows the last change of any kind, not just a change of score.
    writeText(w, player.modified);
    key(w, "ranking_update2");
    w.Null();
    key(w, "message");
    writeText(w, player.message[0]);
    key(w, "message2");
    writeText(w, player.message[1]);
    key(w, "counter");
    w.Int(player.counter[0]);
    key(w, "counter2");
    w.Int(player.counter[1]);
    key(w, "counter3");
    w.Int(player.counter[2]);
    key(w, "gold");
    w.Int(player.gold);
    key(w, "point");
    w.Int(player.point);
    key(w, "item");
    writeText(w, items);
    key(w, "changeterm_key");
    writeText(w, player.changeKey);
    key(w, "recv_mail_count");
    w.Int(0);
    key(w, "support_count");
    w.Int(0);
    stamp(w, player.created, player.modified);
    w.EndObject();
    return buffer.GetString();
}

// Carries out one request under the mutex held by handle(). Codes used here are 0 for success, 1
// for a missing text argument, 2 for an unknown credential, 4 for a bad or impossible argument,
// and 404 for an unknown path. player is null without a live session; needsLogin then asks the
// caller to send -1.
FakeService::Answer FakeService::answer(const std::string& path,
                                        const std::map<std::string, std::string>& params, Player* player,
                                        bool& needsLogin) {
    Answer out;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    // Takes what the writer has produced as data, so every array and object must be closed before
    // it is called. The code keeps its default.
    auto finish = [&]() {
        out.data = buffer.GetString();
        return out;
    };
    auto codeOnly = [&](int code) {
        out.code = code;
        out.data = "null";
        return out;
    };
    // Every path the fake answers; all but registration and login need a live login.
    static const std::set<std::string> kPaths = {
        "players/regist",    "players/login",      "app/info",         "items/list",
        "information/list",  "app/setcounter",     "players/info",     "players/setcounter",
        "players/setlevel",  "players/setmessage", "players/setscore", "players/setgold",
        "term/createkey",    "term/change",        "trophies/list",    "trophies/get",
        "trophies/have",     "resources/data",     "resources/get",    "rankings/list",
        "rankings/selflist", "savedata/write",     "savedata/read",    "savedata/list",
        "utils/time",        "points/transaction", "points/commit",    "items/buy",
        "items/use",         "supports/list",      "supports/write",   "mails/list",
        "mails/write"};
    // Checked before the login, so an unknown path gives 404 even without a session. A path added
    // to the set also needs a branch of its own below, since whatever matches no branch is treated
    // as mails/write.
    if (kPaths.count(path) == 0) {
        return codeOnly(404);
    }
    if (player == nullptr && path != "players/regist" && path != "players/login") {
        needsLogin = true;
        return out;
    }

    if (path == "players/regist") {
        if (param(params, "param1").empty()) {
            return codeOnly(1);
        }
        Player fresh;
        // Numbers follow the position in mPlayers, and nothing here removes a player, so they stay
        // unique. load() rebuilds them by the same rule.
        fresh.number = static_cast<uint32_t>(mPlayers.size() + 1);
        fresh.credential = credentialText();
        fresh.name = param(params, "param1");
        fresh.created = fresh.modified = now();
        mPlayers.push_back(fresh);
        save();
        writeText(w, fresh.credential);
        return finish();
    }
    if (path == "players/login") {
        const std::string credential = param(params, "param1");
        auto found = std::find_if(mPlayers.begin(), mPlayers.end(), [&](const Player& p) {
            // An empty credential must not match, because load() gives an empty one to a stored
            // player that lacks it.
            return !credential.empty() && p.credential == credential;
        });
        if (found == mPlayers.end()) {
            return codeOnly(2);
        }
        const std::string token = newToken(32);
        // Earlier sessions of the player stay valid, so several clients can be logged in at once.
        // Sessions are not saved, so a restarted fake asks for a new login.
        mSessions[token] = Session{credential, secondsNow() + mOptions.loginSeconds};
        out.setCookie = std::string(kSessionCookie) + "=" + token + "; Path=/; HttpOnly";
        return codeOnly(0);
    }
    if (path == "app/info") {
        w.StartObject();
        key(w, "id");
        w.Uint(1);
        key(w, "code");
        writeText(w, mOptions.appCode);
        key(w, "name");
        w.String("Qel");
        key(w, "term");
        w.Null();
        key(w, "privacy");
        w.Null();
        key(w, "version_code");
        w.Int(mVersion);
        key(w, "version_text");
        // Version 12 gives "1.0.12".
        writeText(w, "1.0." + std::to_string(mVersion));
        key(w, "message");
        w.Null();
        key(w, "message2");
        w.Null();
        key(w, "counter");
        w.Int(mAppCounter[0]);
        key(w, "counter2");
        w.Int(mAppCounter[1]);
        key(w, "counter3");
        w.Int(mAppCounter[2]);
        key(w, "ranking_sort");
        w.String("DESC");
        key(w, "telop");
        w.Null();
        key(w, "is_mainte");
        w.Bool(false);
        stamp(w, kFixedTime, kFixedTime);
        w.EndObject();
        return finish();
    }
    if (path == "items/list") {
        w.StartArray();
        const char* keys[] = {"qel_contentFree", "qel_content120"};
        for (uint32_t i = 0; i < 2; ++i) {
            w.StartObject();
            key(w, "id");
            w.Uint(i + 1);
            key(w, "key");
            w.String(keys[i]);
            key(w, "name");
            w.String(keys[i]);
            key(w, "description");
            w.String("");
            key(w, "gold_price");
            // Gives the first item a price of 0 and the second 120.
            w.Int(static_cast<int>(i) * 120);
            key(w, "point_price");
            w.Int(0);
            key(w, "item_type");
            w.String("ITEM");
            key(w, "type");
            w.String("GOLD_ONLY");
            key(w, "option");
            w.String("");
            stamp(w, kFixedTime, kFixedTime);
            w.EndObject();
        }
        w.EndArray();
        return finish();
    }
    if (path == "information/list") {
        w.StartArray();
        for (const Notice& notice : mNotices) {
            w.StartObject();
            key(w, "id");
            w.Uint(notice.id);
            key(w, "title");
            writeText(w, notice.title);
            key(w, "description");
            writeText(w, notice.description);
            stamp(w, notice.created, notice.created);
            w.EndObject();
        }
        w.EndArray();
        return finish();
    }

    int64_t a = 0;
    int64_t b = 0;
    // Ends a request that altered the player. The time is set before save(), so the file holds it
    // too. From here on player is not null.
    auto changed = [&]() {
        player->modified = now();
        save();
        return codeOnly(0);
    };
    // Slots count from 1 in requests and from 0 in the arrays. This check must come before slot -
    // 1 is used as an index.
    auto slotOf = [](int64_t slot, int64_t count) { return slot >= 1 && slot <= count; };

    if (path == "app/setcounter") {
        if (!readInt(params, "param1", &a) || !readInt(params, "param2", &b) || !slotOf(a, 3)) {
            return codeOnly(4);
        }
        mAppCounter[a - 1] = static_cast<int32_t>(b);
        save();
        return codeOnly(0);
    }
    if (path == "players/info") {
        out.data = playerJson(*player);
        return out;
    }
    if (path == "players/setcounter" || path == "players/setscore" || path == "players/setlevel") {
        // The three paths share their parameters: param1 is the slot, or the level for setlevel,
        // and param2 is the new value, or the experience.
        if (!readInt(params, "param1", &a) || !readInt(params, "param2", &b)) {
            return codeOnly(4);
        }
        if (path == "players/setlevel") {
            player->lv = static_cast<int32_t>(a);
            player->exp = static_cast<int32_t>(b);
        } else if (path == "players/setcounter") {
            if (!slotOf(a, 3)) {
                return codeOnly(4);
            }
            player->counter[a - 1] = static_cast<int32_t>(b);
        } else {
            if (!slotOf(a, 2)) {
                return codeOnly(4);
            }
            (a == 1 ? player->score : player->score2) = static_cast<int32_t>(b);
        }
        return changed();
    }
    if (path == "players/setmessage") {
        // Asks the map for param2 itself, so an empty message is accepted and clears the slot,
        // while an absent one is an error.
        if (!readInt(params, "param1", &a) || !slotOf(a, 2) || params.count("param2") == 0) {
            return codeOnly(4);
        }
        player->message[a - 1] = param(params, "param2");
        return changed();
    }
    if (path == "players/setgold") {
        if (!readInt(params, "param1", &a)) {
            return codeOnly(4);
        }
        player->gold = static_cast<int32_t>(a);
        return changed();
    }
    // Both paths replace the player's key with 12 new hex digits and return it; neither changes
    // the player's modified time.
    if (path == "term/createkey" || path == "term/change") {
        player->changeKey = newToken(12);
        save();
        w.StartObject();
        key(w, "changeterm_key");
        writeText(w, player->changeKey);
        w.EndObject();
        return finish();
    }
    // One fixed trophy, which every player owns. The list describes it; trophies/have links it to
    // the player who asks.
    if (path == "trophies/list" || path == "trophies/have") {
        w.StartArray();
        w.StartObject();
        key(w, "id");
        w.Uint(1);
        if (path == "trophies/list") {
            key(w, "name");
            w.String("First life");
            key(w, "description");
            w.String("Finish a life");
            key(w, "type");
            w.String("NORMAL");
        } else {
            key(w, "trophy_id");
            w.Uint(1);
            key(w, "player_number");
            w.Uint(player->number);
        }
        stamp(w, kFixedTime, kFixedTime);
        w.EndObject();
        w.EndArray();
        return finish();
    }
    // These are accepted without a check of their arguments, and only supports/write keeps
    // something.
    if (path == "trophies/get" || path == "resources/get" || path == "points/commit" ||
        path == "supports/write") {
        if (path == "supports/write") {
            mSupport.push_back(param(params, "param1"));
        }
        return codeOnly(0);
    }
    if (path == "resources/data") {
        if (!readInt(params, "param1", &a)) {
            return codeOnly(4);
        }
        w.StartObject();
        key(w, "id");
        // The cast wraps a negative id: -1 is sent as 4294967295, while the name below reads
        // "resource-1".
        w.Uint(static_cast<unsigned>(a) & 0xFFFFFFFFu);
        key(w, "name");
        writeText(w, "resource" + std::to_string(a));
        key(w, "data");
        // The content follows from the id, so a client's decoding can be checked: id 5 gives
        // "cmVzb3VyY2U1", the encoding of "resource5".
        writeText(w, base64("resource" + std::to_string(a)));
        stamp(w, kFixedTime, kFixedTime);
        w.EndObject();
        return finish();
    }
    // param1 and param2 give the directions, "ASC" or "DESC", for score and for score2, which
    // decides between equal scores; param3 is the length limit. With DESC and ASC, the pairs
    // (10,3), (20,1), (10,2) come out as (20,1), (10,2), (10,3). Both paths return the same list.
    if (path == "rankings/list" || path == "rankings/selflist") {
        if (!readInt(params, "param3", &a)) {
            return codeOnly(4);
        }
        const std::string first = param(params, "param1");
        const std::string second = param(params, "param2");
        // Sorts pointers, because the order of mPlayers itself fixes the player numbers.
        std::vector<const Player*> order;
        for (const Player& p : mPlayers) {
            order.push_back(&p);
        }
        auto compare = [](int32_t x, int32_t y, const std::string& sort) {
            return sort == "ASC" ? x < y : sort == "DESC" ? x > y : false;
        };
        // Players equal in both scores keep their order of registration, which makes the reply
        // repeatable.
        std::stable_sort(order.begin(), order.end(), [&](const Player* x, const Player* y) {
            if (x->score != y->score) {
                return compare(x->score, y->score, first);
            }
            return compare(x->score2, y->score2, second);
        });
        // A negative limit, or one not below the number of players, leaves the list whole; 0 gives
        // an empty list.
        if (a >= 0 && static_cast<size_t>(a) < order.size()) {
            order.resize(static_cast<size_t>(a));
        }
        std::string list = "[";
        for (size_t i = 0; i < order.size(); ++i) {
            list += (i > 0 ? "," : "") + playerJson(*order[i]);
        }
        out.data = list + "]";
        return out;
    }
    if (path == "savedata/write") {
        if (!readInt(params, "param1", &a)) {
            return codeOnly(4);
        }
        // Stores name and data as a pair under the slot and replaces what the slot held. Any slot
        // number is accepted, negative ones included.
        player->saves[static_cast<int32_t>(a)] = {param(params, "param2"), param(params, "param3")};
        return changed();
    }
    if (path == "savedata/read") {
        if (!readInt(params, "param1", &a)) {
            return codeOnly(4);
        }
        auto found = player->saves.find(static_cast<int32_t>(a));
        // An unused slot is no error: the reply is code 0 with data null, whereas a slot saved
        // with empty data returns "".
        if (found == player->saves.end()) {
            return codeOnly(0);
        }
        writeText(w, found->second.second);
        return finish();
    }
    if (path == "savedata/list") {
        w.StartArray();
        for (const auto& entry : player->saves) {
            w.StartObject();
            key(w, "id");
            w.Uint(static_cast<unsigned>(entry.first) & 0xFFFFFFFFu);
            key(w, "slot");
            w.Int(entry.first);
            key(w, "name");
            writeText(w, entry.second.first);
            stamp(w, player->created, player->modified);
            key(w, "time_second");
            // The time of this reply, not the time of the save.
            w.Uint64(static_cast<uint64_t>(secondsNow()));
            w.EndObject();
        }
        w.EndArray();
        return finish();
    }
    if (path == "utils/time") {
        w.StartObject();
        key(w, "second");
        w.Uint64(static_cast<uint64_t>(secondsNow()));
        key(w, "format");
        writeText(w, now());
        w.EndObject();
        return finish();
    }
    if (path == "points/transaction") {
        w.StartObject();
        key(w, "code");
        writeText(w, newToken(16));
        w.EndObject();
        return finish();
    }
    if (path == "items/buy" || path == "items/use") {
        const std::string item = param(params, "param1");
        if (item.empty()) {
            return codeOnly(1);
        }
        if (path == "items/buy") {
            // A new item starts at 0 and becomes 1. The name is not compared with items/list, and
            // no gold is taken.
            ++player->items[item];
        } else {
            auto found = player->items.find(item);
            // An item used up stays in the map with count 0, so both the missing entry and the
            // zero have to be refused.
            if (found == player->items.end() || found->second <= 0) {
                return codeOnly(4);
            }
            --found->second;
        }
        return changed();
    }
    if (path == "supports/list") {
        w.StartArray();
        for (size_t i = 0; i < mSupport.size(); ++i) {
            w.StartObject();
            key(w, "id");
            w.Uint(static_cast<unsigned>(i + 1));
            key(w, "message");
            writeText(w, mSupport[i]);
            key(w, "tag");
            w.String("");
            key(w, "tag2");
            w.String("");
            key(w, "is_player");
            w.String("1");
            key(w, "created");
            // Support messages are stored as text alone, so the time given is that of the reply.
            writeText(w, now());
            w.EndObject();
        }
        w.EndArray();
        return finish();
    }
    if (path == "mails/list") {
        const std::string box = param(params, "param1");
        w.StartObject();
        key(w, "records");
        w.StartArray();
        int count = 0;
        for (const Mail& mail : mMails) {
            // "SEND" selects the mails the player wrote; any other value, or none, selects those
            // received. A mail to oneself appears in both.
            const bool mine = box == "SEND" ? mail.from == player->number : mail.to == player->number;
            if (!mine) {
                continue;
            }
            ++count;
            w.StartObject();
            key(w, "id");
            w.Uint(mail.id);
            key(w, "title");
            writeText(w, mail.title);
            key(w, "message");
            writeText(w, mail.message);
            key(w, "player_number");
            w.Uint(mail.from);
            key(w, "to_player_number");
            w.Uint(mail.to);
            key(w, "created");
            writeText(w, mail.created);
            key(w, "modified");
            writeText(w, mail.created);
            key(w, "recv_name");
            w.String("");
            key(w, "send_name");
            w.String("");
            key(w, "parent_id");
            w.Uint(0);
            w.EndObject();
        }
        w.EndArray();
        key(w, "max_count");
        w.Int(count);
        w.EndObject();
        return finish();
    }
    // mails/write
    if (!readInt(params, "param1", &a) || a < 0) {
        return codeOnly(4);
    }
    Mail mail;
    mail.id = static_cast<uint32_t>(mMails.size() + 1);
    mail.from = player->number;
    mail.to = static_cast<uint32_t>(a);
    mail.title = param(params, "param2");
    mail.message = param(params, "param3");
    mail.created = now();
    mMails.push_back(mail);
    return codeOnly(0);
}

// Fills the state from the file that save() writes. A missing file is a normal first start and
// sets no error; a file that is not a JSON object sets one and leaves the state empty. Missing or
// mistyped fields fall back to defaults instead of rejecting the whole file.
void FakeService::load() {
    if (mOptions.stateFile.empty()) {
        return;
    }
    std::ifstream in(mOptions.stateFile, std::ios::binary);
    if (!in) {
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    rapidjson::Document document;
    document.Parse(content.data(), content.size());
    if (document.HasParseError() || !document.IsObject()) {
        mError = "state file " + mOptions.stateFile + " is not a state of this service; starting empty";
        return;
    }
    auto text_ = [](const rapidjson::Value& v, const char* name) {
        auto m = v.FindMember(name);
        return m != v.MemberEnd() && m->value.IsString()
                   ? std::string(m->value.GetString(), m->value.GetStringLength())
                   : std::string();
    };
    // A number outside the 32-bit range fails IsInt() and reads as 0, like a missing one.
    auto int_ = [](const rapidjson::Value& v, const char* name) {
        auto m = v.FindMember(name);
        return m != v.MemberEnd() && m->value.IsInt() ? m->value.GetInt() : 0;
    };
    if (document.HasMember("version") && document["version"].IsInt()) {
        mVersion = document["version"].GetInt();
    }
    if (document.HasMember("players") && document["players"].IsArray()) {
        for (const auto& p : document["players"].GetArray()) {
            if (!p.IsObject()) {
                continue;
            }
            Player player;
            // Numbers are given by position and are not stored, so reordering the entries in the
            // file renumbers the players.
            player.number = static_cast<uint32_t>(mPlayers.size() + 1);
            player.credential = text_(p, "credential");
            player.name = text_(p, "name");
            player.lv = int_(p, "lv");
            player.exp = int_(p, "exp");
            player.score = int_(p, "score");
            player.score2 = int_(p, "score2");
            player.gold = int_(p, "gold");
            player.point = int_(p, "point");
            player.counter[0] = int_(p, "counter");
            player.counter[1] = int_(p, "counter2");
            player.counter[2] = int_(p, "counter3");
            player.message[0] = text_(p, "message");
            player.message[1] = text_(p, "message2");
            player.created = text_(p, "created");
            player.modified = text_(p, "modified");
            if (p.HasMember("items") && p["items"].IsObject()) {
                for (auto m = p["items"].MemberBegin(); m != p["items"].MemberEnd(); ++m) {
                    if (m->value.IsInt()) {
                        player.items[m->name.GetString()] = m->value.GetInt();
                    }
                }
            }
            if (p.HasMember("saves") && p["saves"].IsArray()) {
                for (const auto& s : p["saves"].GetArray()) {
                    if (s.IsObject()) {
                        // A save without a slot number lands in slot 0, and of two saves with the
                        // same slot the later one remains.
                        player.saves[int_(s, "slot")] = {text_(s, "name"), text_(s, "data")};
                    }
                }
            }
            mPlayers.push_back(player);
        }
    }
    if (document.HasMember("notices") && document["notices"].IsArray()) {
        for (const auto& n : document["notices"].GetArray()) {
            if (n.IsObject()) {
                mNotices.push_back({static_cast<uint32_t>(mNotices.size() + 1), text_(n, "title"),
                                    text_(n, "description"), text_(n, "created")});
            }
        }
    }
}

// Writes the whole state each time; the caller must hold mMutex. Does nothing without a state
// file. A failure is noted in mError and does not fail the request. Member names must match those
// load() reads, because a mismatch there silently yields defaults.
void FakeService::save() {
    if (mOptions.stateFile.empty()) {
        return;
    }
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    key(w, "version");
    w.Int(mVersion);
    key(w, "players");
    w.StartArray();
    for (const Player& p : mPlayers) {
        w.StartObject();
        key(w, "credential");
        writeText(w, p.credential);
        key(w, "name");
        writeText(w, p.name);
        const std::pair<const char*, int32_t> numbers[] = {{"lv", p.lv},
                                                           {"exp", p.exp},
                                                           {"score", p.score},
                                                           {"score2", p.score2},
                                                           {"gold", p.gold},
                                                           {"point", p.point},
                                                           {"counter", p.counter[0]},
                                                           {"counter2", p.counter[1]},
                                                           {"counter3", p.counter[2]}};
        for (const auto& entry : numbers) {
            key(w, entry.first);
            w.Int(entry.second);
        }
        key(w, "message");
        writeText(w, p.message[0]);
        key(w, "message2");
        writeText(w, p.message[1]);
        key(w, "created");
        writeText(w, p.created);
        key(w, "modified");
        writeText(w, p.modified);
        key(w, "items");
        w.StartObject();
        for (const auto& entry : p.items) {
            // Written as the member name; load() takes it back as the item's name.
            writeText(w, entry.first);
            w.Int(entry.second);
        }
        w.EndObject();
        key(w, "saves");
        w.StartArray();
        for (const auto& entry : p.saves) {
            w.StartObject();
            key(w, "slot");
            w.Int(entry.first);
            key(w, "name");
            writeText(w, entry.second.first);
            key(w, "data");
            writeText(w, entry.second.second);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    key(w, "notices");
    w.StartArray();
    for (const Notice& n : mNotices) {
        w.StartObject();
        key(w, "title");
        writeText(w, n.title);
        key(w, "description");
        writeText(w, n.description);
        key(w, "created");
        writeText(w, n.created);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();

    // Writes beside the real file and renames at the end, so a failed write leaves the previous
    // state in place.
    const std::string temporary = mOptions.stateFile + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(buffer.GetString(), static_cast<std::streamsize>(buffer.GetSize()));
        // Also catches a file that could not be opened, since writing to such a stream leaves it
        // in the failed state.
        if (!out) {
            mError = "cannot write the state file " + mOptions.stateFile;
            return;
        }
    }
    // The block above has closed the stream, so its buffered bytes are handed over before the file
    // takes its final name.
    if (std::rename(temporary.c_str(), mOptions.stateFile.c_str()) != 0) {
        mError = "cannot replace the state file " + mOptions.stateFile;
    }
}

} // namespace QelFake
