#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "stage/net/HttpRequest.h"

namespace stage {

// The engine's one HTTP client, on libcurl.
//
// `send` returns at once: a worker thread runs the exchanges (several at a time) on copies of the requests'
// data and posts each outcome through `Runtime::post`. In that main-thread task the client calls the
// request's callback and then releases the request, so counted objects are only touched on the main thread
// and no reply ever arrives inside `send`.
//
// Transport rules: http and https only; TLS peer and host name verified against the system's trust store;
// redirects are not followed; no proxy; plain http only to a loopback host (any other http address fails
// without connecting). Cookies live in memory only, shared by every request until `reset`.
class HttpClient {
public:
    static HttpClient& instance();

    // Takes a count on the request until it has called back. A request without an address, or one the
    // transport rules refuse, fails in a later frame like any other.
    void send(HttpRequest* request);

    // Requests sent and not yet called back.
    size_t inFlight() const { return mInFlight.size(); }

    // Forgets the cookies and drops the requests in flight without calling back; the time-outs and the
    // trusted certificate go back to their defaults.
    void reset();

    static constexpr long kConnectTimeoutMs = 10000;
    static constexpr long kTotalTimeoutMs = 30000;
    // For tests: shorter time-outs.
    void setTimeouts(long connectMs, long totalMs);
    // For tests: a PEM certificate trusted beside the system's store ("" for none).
    void setExtraTrustedCertificate(const std::string& pemFile);

    // "" when the address may be used, else why not.
    static std::string checkAddress(const std::string& url);

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    struct Job {
        uint64_t id = 0;
        uint64_t generation = 0;
        bool post = false;
        std::string url;
        std::string body;
        std::string contentType;
        long connectTimeoutMs = kConnectTimeoutMs;
        long totalTimeoutMs = kTotalTimeoutMs;
        std::string extraCertificate;
    };
    struct Command {
        bool reset = false;
        Job job;
    };
    class Worker;

    HttpClient();
    void deliver(uint64_t id, uint64_t generation, HttpResponse response);
    void postFailure(uint64_t id, const std::string& why);
    void enqueue(Command command);
    void startWorker();

    // Main thread only.
    std::map<uint64_t, HttpRequest*> mInFlight;
    uint64_t mNextId = 1;
    uint64_t mGeneration = 0;
    long mConnectTimeoutMs = kConnectTimeoutMs;
    long mTotalTimeoutMs = kTotalTimeoutMs;
    std::string mExtraCertificate;

    // Shared with the worker.
    std::mutex mMutex;
    std::condition_variable mWake;
    std::deque<Command> mCommands;
    bool mStopping = false;
    std::unique_ptr<Worker> mWorker;
    std::thread mThread;
};

} // namespace stage
