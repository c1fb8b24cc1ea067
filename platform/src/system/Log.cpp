#include "stage/system/Log.h"

#include <cstdio>
#include <cstdlib>

namespace stage {

Log::Log() : mEcho(std::getenv("QEL_LOG") != nullptr) {}

Log& Log::instance() {
    static Log log;
    return log;
}

void Log::debug(const std::string& text) {
    instance().write(Channel::Debug, text);
}

void Log::system(const std::string& text) {
    instance().write(Channel::System, text);
}

void Log::write(Channel channel, const std::string& text) {
    std::lock_guard<std::mutex> lock(mMutex);
    if (mLines.size() >= kMaxLines) {
        mLines.erase(mLines.begin(), mLines.begin() + kMaxLines / 2);
    }
    mLines.push_back({channel, text});
    if (mEcho) {
        std::fprintf(stderr, "%s %s\n", channel == Channel::Debug ? "[debug]" : "[main]", text.c_str());
    }
}

std::vector<Log::Line> Log::lines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

std::vector<std::string> Log::debugLines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> out;
    for (const Line& line : mLines) {
        if (line.channel == Channel::Debug) {
            out.push_back(line.text);
        }
    }
    return out;
}

std::vector<std::string> Log::systemLines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    std::vector<std::string> out;
    for (const Line& line : mLines) {
        if (line.channel == Channel::System) {
            out.push_back(line.text);
        }
    }
    return out;
}

bool Log::contains(const std::string& fragment) const {
    std::lock_guard<std::mutex> lock(mMutex);
    for (const Line& line : mLines) {
        if (line.text.find(fragment) != std::string::npos) {
            return true;
        }
    }
    return false;
}

void Log::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

void Log::setEcho(bool on) {
    std::lock_guard<std::mutex> lock(mMutex);
    mEcho = on;
}

bool Log::echo() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mEcho;
}

} // namespace stage
