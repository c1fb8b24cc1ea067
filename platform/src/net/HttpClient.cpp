/*
 * Runs HTTP exchanges on one background thread and hands each outcome back as a task posted to
 * Runtime. send() retains a request, copies what the exchange needs into a Job and queues it; the
 * thread swaps the queue out, drives the transfers through a curl multi handle and posts results
 * to deliver(), which runs the callback and releases the request. mMutex guards only mCommands and
 * mStopping, so send(), deliver(), reset() and the setters must share one thread. A generation
 * number, raised by reset(), marks results that arrive too late to be delivered.
 */
#include "stage/net/HttpClient.h"

#include "stage/loop/Runtime.h"
#include "stage/system/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace stage {

namespace {

std::string lowered(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool isLoopbackHost(std::string host) {
    host = lowered(host);
    if (host == "localhost" || host == "::1" || host == "[::1]") {
        return true;
    }
    // 127.0.0.0/8 in dotted decimal, four parts.
    int parts = 0;
    size_t at = 0;
    // The <= lets a trailing dot produce one last empty part, which is then rejected.
    while (at <= host.size()) {
        size_t end = host.find('.', at);
        if (end == std::string::npos) {
            end = host.size();
        }
        const std::string part = host.substr(at, end - at);
        if (part.empty() || part.size() > 3 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c) != 0; })) {
            return false;
        }
        // At most three digits get here, so std::stoi cannot throw.
        const int value = std::stoi(part);
        if (value > 255 || (parts == 0 && value != 127)) {
            return false;
        }
        ++parts;
        at = end + 1;
        if (end == host.size()) {
            break;
        }
    }
    return parts == 4;
}

// libcurl may call this many times for one body, so it appends. Returning any other number than
// the bytes offered would make libcurl abort the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

} // namespace

HttpRequest* HttpRequest::create() {
    auto* request = new HttpRequest();
    request->autorelease();
    return request;
}

// Owns every libcurl handle; lives on the worker thread except for `wake`.
class HttpClient::Worker {
public:
    Worker() : mMulti(curl_multi_init()) { newShare(); }
    ~Worker() {
        // The easy handles go first: a share cannot be cleaned up while handles still use it, and
        // they must leave the multi handle before it is destroyed.
        dropAll();
        curl_share_cleanup(mShare);
        curl_multi_cleanup(mMulti);
    }

    // libcurl allows curl_multi_wakeup from another thread while the worker sits in
    // curl_multi_poll, unlike the other multi calls.
    void wake() { curl_multi_wakeup(mMulti); }
    bool busy() const { return !mActive.empty(); }

    void start(Job job) {
        // The exchange lives on the heap so that its address stays fixed: libcurl keeps raw
        // pointers to its body, error buffer and post data while mActive grows and shrinks.
        auto exchange = std::make_unique<Exchange>();
        exchange->job = std::move(job);
        CURL* easy = curl_easy_init();
        exchange->easy = easy;
        const Job& j = exchange->job;
        curl_easy_setopt(easy, CURLOPT_URL, j.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Redirects are not followed, so a 3xx answer ends the exchange with that status.
        // checkAddress() has examined only the first address, not a redirect's target.
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
        if (!j.extraCertificate.empty()) {
            // CAINFO takes the place of the default bundle, so the system's certificate directory
            // is named as well to keep its certificates usable beside the extra one.
            curl_easy_setopt(easy, CURLOPT_CAINFO, j.extraCertificate.c_str());
            curl_easy_setopt(easy, CURLOPT_CAPATH, "/etc/ssl/certs");
        }
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, j.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, j.totalTimeoutMs);
        // Cookies sit in the share, so they outlive this easy handle and reach later exchanges.
        curl_easy_setopt(easy, CURLOPT_SHARE, mShare);
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, ""); // the cookie engine, in memory only
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, &exchange->response.body);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange->errorText);
        // A header name with nothing after the colon removes that header, so larger posts don't
        // wait for a "100 Continue" answer.
        exchange->headers = curl_slist_append(exchange->headers, "Expect:");
        if (j.post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets the body contain zero bytes. POSTFIELDS is not copied by
            // libcurl, hence the pointer into the exchange's own job rather than into a temporary.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(j.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange->job.body.data());
            if (!j.contentType.empty()) {
                const std::string header = "Content-Type: " + j.contentType;
                exchange->headers = curl_slist_append(exchange->headers, header.c_str());
            }
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        // libcurl doesn't copy the list either; it stays with the exchange until finish() frees
        // it.
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange->headers);
        // Lets collect() get from a finished easy handle back to its exchange.
        curl_easy_setopt(easy, CURLOPT_PRIVATE, exchange.get());
        // Nothing is sent yet; the transfer advances only inside run().
        curl_multi_add_handle(mMulti, easy);
        mActive.push_back(std::move(exchange));
    }

    // Runs the transfers for at most `waitMs`; calls `done` for each finished one.
    template <typename Done>
    void run(int waitMs, Done done) {
        int running = 0;
        // This first pass sets newly added handles going and reports what is already finished,
        // before the poll can block.
        curl_multi_perform(mMulti, &running);
        collect(done);
        int ready = 0;
        // Returns before waitMs is over on socket activity or after wake(); the second pass then
        // handles whatever became ready.
        curl_multi_poll(mMulti, nullptr, 0, waitMs, &ready);
        curl_multi_perform(mMulti, &running);
        collect(done);
    }

    // Abandons every transfer and forgets the cookies.
    void reset() {
        // The order matters, as in the destructor: no handle may still use the share being
        // replaced. Dropped transfers never reach `done`.
        dropAll();
        curl_share_cleanup(mShare);
        newShare();
    }

private:
    struct Exchange {
        Job job;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        HttpResponse response;
        char errorText[CURL_ERROR_SIZE] = {};
    };

    void newShare() {
        mShare = curl_share_init();
        // No lock callbacks are set, since every transfer using the share runs on the one worker
        // thread.
        curl_share_setopt(mShare, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    }

    void finish(Exchange* exchange) {
        // The handle leaves the multi handle before it is cleaned up, and the header list is freed
        // last because the easy handle refers to it until then.
        curl_multi_remove_handle(mMulti, exchange->easy);
        curl_easy_cleanup(exchange->easy);
        curl_slist_free_all(exchange->headers);
        exchange->easy = nullptr;
        exchange->headers = nullptr;
    }

    void dropAll() {
        for (auto& exchange : mActive) {
            finish(exchange.get());
        }
        mActive.clear();
    }

    template <typename Done>
    void collect(Done done) {
        int left = 0;
        // Results must be taken from `message` before finish(), because removing the handle
        // invalidates it.
        while (CURLMsg* message = curl_multi_info_read(mMulti, &left)) {
            if (message->msg != CURLMSG_DONE) {
                continue;
            }
            Exchange* exchange = nullptr;
            curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &exchange);
            HttpResponse& response = exchange->response;
            if (message->data.result == CURLE_OK) {
                // Completed means that an answer arrived, whatever its status: a 404 counts as
                // completed, a timeout does not.
                response.completed = true;
                curl_easy_getinfo(exchange->easy, CURLINFO_RESPONSE_CODE, &response.status);
                char* type = nullptr;
                curl_easy_getinfo(exchange->easy, CURLINFO_CONTENT_TYPE, &type);
                // The string belongs to the easy handle, so it is copied before finish() destroys
                // that handle.
                response.contentType = type != nullptr ? type : "";
            } else {
                response.completed = false;
                response.status = 0;
                // Part of a body may have arrived before the failure; it is dropped so that a
                // failed response carries only its error.
                response.body.clear();
                response.error = exchange->errorText[0] != '\0' ? exchange->errorText
                                                                : curl_easy_strerror(message->data.result);
            }
            finish(exchange);
            auto it = std::find_if(mActive.begin(), mActive.end(),
                                   [exchange](const auto& held) { return held.get() == exchange; });
            // Ownership moves out of mActive first, so `done` runs with the exchange already off
            // the list and the job and response still alive.
            std::unique_ptr<Exchange> owned = std::move(*it);
            mActive.erase(it);
            done(owned->job, std::move(owned->response));
        }
    }

    CURLM* mMulti = nullptr;
    CURLSH* mShare = nullptr;
    std::vector<std::unique_ptr<Exchange>> mActive;
};

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() {
    // The runtime must outlive the worker, which posts to it.
    Runtime::instance();
    // Comes before any easy or multi handle, since the Worker is created only later, by
    // startWorker().
    curl_global_init(CURL_GLOBAL_DEFAULT);
}

HttpClient::~HttpClient() {
    {
        // Set under the mutex, so the worker cannot test the flag and then fall asleep past the
        // notification.
        std::lock_guard<std::mutex> lock(mMutex);
        mStopping = true;
    }
    // Two signals are needed: this one ends an idle wait on the condition variable, wake() ends a
    // poll with transfers running.
    mWake.notify_all();
    if (mWorker) {
        mWorker->wake();
    }
    if (mThread.joinable()) {
        mThread.join();
    }
    // Only after the join, since the thread uses the Worker until it returns.
    mWorker.reset();
    // Requests still held are left to the process's end: releasing them here could run destructors of
    // objects whose own statics are gone.
}

// Returns an empty string for an acceptable address, otherwise the reason for refusal. https
// passes with any host, http only with a loopback host.
std::string HttpClient::checkAddress(const std::string& url) {
    CURLU* parsed = curl_url();
    std::string why;
    if (curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        why = "not an address";
    } else {
        char* scheme = nullptr;
        char* host = nullptr;
        curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parsed, CURLUPART_HOST, &host, 0);
        const std::string schemeText = scheme != nullptr ? lowered(scheme) : "";
        const std::string hostText = host != nullptr ? host : "";
        if (schemeText != "http" && schemeText != "https") {
            why = "scheme " + schemeText + " refused";
        } else if (schemeText == "http" && !isLoopbackHost(hostText)) {
            why = "plain http to a host other than this machine refused";
        }
        curl_free(scheme);
        curl_free(host);
    }
    curl_url_cleanup(parsed);
    return why;
}

void HttpClient::send(HttpRequest* request) {
    if (request == nullptr) {
        return;
    }
    // This reference is given back by deliver(), or by reset() if that comes first.
    request->retain();
    const uint64_t id = mNextId++;
    mInFlight[id] = request;
    // A refused request is registered as well, so its failure takes the usual way through
    // deliver(), with callback and release.
    const std::string refused = request->url().empty() ? "no address" : checkAddress(request->url());
    if (!refused.empty()) {
        postFailure(id, refused);
        return;
    }
    // The worker gets copies and never touches the HttpRequest. Changes to the request or the
    // timeouts after this point don't affect the exchange.
    Command command;
    command.job.id = id;
    command.job.generation = mGeneration;
    command.job.post = request->method() == HttpRequest::Method::Post;
    command.job.url = request->url();
    command.job.body = request->body();
    command.job.contentType = request->contentType();
    command.job.connectTimeoutMs = mConnectTimeoutMs;
    command.job.totalTimeoutMs = mTotalTimeoutMs;
    command.job.extraCertificate = mExtraCertificate;
    // Must precede enqueue(), which uses mWorker.
    startWorker();
    enqueue(std::move(command));
}

void HttpClient::postFailure(uint64_t id, const std::string& why) {
    HttpResponse response;
    response.error = why;
    // Captured now, so a reset() between posting and delivery discards this failure too.
    const uint64_t generation = mGeneration;
    Runtime::instance().post([id, generation, response = std::move(response)]() mutable {
        HttpClient::instance().deliver(id, generation, std::move(response));
    });
}

void HttpClient::deliver(uint64_t id, uint64_t generation, HttpResponse response) {
    // A request sent in generation 3 whose result arrives after reset() made it 4 is ignored here;
    // reset() has already released it.
    if (generation != mGeneration) {
        return;
    }
    auto it = mInFlight.find(id);
    if (it == mInFlight.end()) {
        return;
    }
    HttpRequest* request = it->second;
    // Erased before the callback runs, so a callback that calls send() or reset() meets a
    // consistent map and cannot release this request a second time.
    mInFlight.erase(it);
    if (!response.completed) {
        Log::debug("stage: HTTP exchange failed: " + response.error);
    }
    if (request->callback()) {
        // The copy keeps the running function alive even if the callback replaces the one stored
        // in the request.
        const HttpRequest::Callback callback = request->callback();
        callback(response);
    }
    request->release();
}

void HttpClient::reset() {
    ++mGeneration;
    std::map<uint64_t, HttpRequest*> dropped;
    // The map is emptied before anything is released, so destructors run by release() that come
    // back to this client don't disturb the loop.
    dropped.swap(mInFlight);
    for (auto& entry : dropped) {
        entry.second->release();
    }
    mConnectTimeoutMs = kConnectTimeoutMs;
    mTotalTimeoutMs = kTotalTimeoutMs;
    mExtraCertificate.clear();
    // Without a thread there is no worker state to clear, and enqueue() would find no Worker. The
    // command queues behind earlier jobs, so those are dropped, while later ones start without the
    // old cookies.
    if (mThread.joinable()) {
        Command command;
        command.reset = true;
        enqueue(std::move(command));
    }
}

void HttpClient::setTimeouts(long connectMs, long totalMs) {
    // At least 1 ms, because libcurl reads 0 as its default connect timeout or as no total limit.
    mConnectTimeoutMs = std::max(1L, connectMs);
    mTotalTimeoutMs = std::max(1L, totalMs);
}

void HttpClient::setExtraTrustedCertificate(const std::string& pemFile) {
    mExtraCertificate = pemFile;
}

void HttpClient::enqueue(Command command) {
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mCommands.push_back(std::move(command));
    }
    mWake.notify_all();
    // A wakeup sent while the worker is not polling is remembered and ends its next poll at once.
    mWorker->wake();
}

void HttpClient::startWorker() {
    // The thread runs until the destructor stops it, so joinable means that it is already there.
    if (mThread.joinable()) {
        return;
    }
    mWorker = std::make_unique<Worker>();
    mThread = std::thread([this] {
        Worker& worker = *mWorker;
        for (;;) {
            std::deque<Command> commands;
            {
                std::unique_lock<std::mutex> lock(mMutex);
                // Sleeps only when no transfer is active; otherwise the loop goes on to run(),
                // which does the waiting.
                if (!worker.busy()) {
                    mWake.wait(lock, [this] { return mStopping || !mCommands.empty(); });
                }
                if (mStopping) {
                    return;
                }
                // Taking the whole queue lets the commands run in order without holding the mutex,
                // so enqueue() isn't blocked by curl work.
                commands.swap(mCommands);
            }
            for (Command& command : commands) {
                if (command.reset) {
                    worker.reset();
                } else {
                    worker.start(std::move(command.job));
                }
            }
            if (worker.busy()) {
                worker.run(50, [](const Job& job, HttpResponse response) {
                    // Runs on the worker thread, so it only posts; the request and its callback
                    // are left to deliver().
                    const uint64_t id = job.id;
                    const uint64_t generation = job.generation;
                    Runtime::instance().post([id, generation, response = std::move(response)]() mutable {
                        HttpClient::instance().deliver(id, generation, std::move(response));
                    });
                });
            }
        }
    });
}

} // namespace stage
