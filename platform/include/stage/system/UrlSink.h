#pragma once

#include <string>
#include <vector>

namespace stage {

// Where "open this URL in the browser" goes. Nothing is opened on this machine; the URLs are kept in order.
class UrlSink {
public:
    static UrlSink& instance();
    void reset() { mOpened.clear(); }

    void open(const std::string& url) { mOpened.push_back(url); }
    const std::vector<std::string>& opened() const { return mOpened; }
    // "" when none was opened.
    std::string last() const { return mOpened.empty() ? std::string() : mOpened.back(); }

private:
    UrlSink() = default;
    std::vector<std::string> mOpened;
};

} // namespace stage
