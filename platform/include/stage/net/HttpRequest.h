#pragma once

#include <functional>
#include <string>

#include "stage/scene/Counted.h"

namespace stage {

// What came back for one request. `completed` is false when no HTTP reply arrived (no connection, time-out,
// cut connection, a refused address or certificate); the status is then 0.
struct HttpResponse {
    bool completed = false;
    long status = 0;
    std::string body;
    std::string contentType;
    // Why the exchange failed, for debug lines; "" when it completed.
    std::string error;
};

// One request for the shared client: method, address, body and its content type, and the reply callback.
// Counted: the client holds a count from `send` until it has called back (or dropped the request).
class HttpRequest : public Counted {
public:
    enum class Method { Get, Post };
    using Callback = std::function<void(const HttpResponse&)>;

    // Autoreleased, like every engine object.
    static HttpRequest* create();

    void setMethod(Method method) { mMethod = method; }
    Method method() const { return mMethod; }
    void setUrl(std::string url) { mUrl = std::move(url); }
    const std::string& url() const { return mUrl; }
    // The bytes are sent as they are, with their exact length.
    void setBody(std::string body) { mBody = std::move(body); }
    const std::string& body() const { return mBody; }
    void setContentType(std::string type) { mContentType = std::move(type); }
    const std::string& contentType() const { return mContentType; }
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    const Callback& callback() const { return mCallback; }

private:
    HttpRequest() = default;

    Method mMethod = Method::Get;
    std::string mUrl;
    std::string mBody;
    std::string mContentType;
    Callback mCallback;
};

} // namespace stage
