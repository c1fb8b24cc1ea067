#include "util/BinaryWriter.h"

#include <limits>

#include <unistd.h>

namespace Holvaren::Util {

BinaryWriter::BinaryWriter() : mFile(nullptr), mFailed(false) {}

BinaryWriter::~BinaryWriter() {
    close();
}

bool BinaryWriter::open(const std::string& path) {
    close();
    mFile = std::fopen(path.c_str(), "wb+");
    mFailed = mFile == nullptr;
    return mFile != nullptr;
}

namespace {
constexpr size_t kBlockSize = 64 * 1024;
} // namespace

void BinaryWriter::close() {
    if (mFile != nullptr) {
        flushBuffer();
        std::fclose(mFile);
        mFile = nullptr;
    }
}

void BinaryWriter::put(const uint8_t* bytes, size_t length) {
    if (mFile == nullptr || length == 0) {
        return;
    }
    mBuffer.insert(mBuffer.end(), bytes, bytes + length);
    if (mBuffer.size() >= kBlockSize) {
        flushBuffer();
    }
}

void BinaryWriter::flushBuffer() {
    if (mFile != nullptr && !mBuffer.empty() &&
        std::fwrite(mBuffer.data(), 1, mBuffer.size(), mFile) != mBuffer.size()) {
        mFailed = true;
    }
    mBuffer.clear();
}

void BinaryWriter::writeInt(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
                              static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
    put(bytes, sizeof bytes);
}

void BinaryWriter::writeShort(int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    const uint8_t bytes[2] = {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8)};
    put(bytes, sizeof bytes);
}

void BinaryWriter::writeByte(uint8_t value) {
    put(&value, 1);
}

void BinaryWriter::writeString(const std::string& text) {
    // A text longer than an int32 count can say cannot be stored; write it empty rather than a lying count.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        writeInt(0);
        return;
    }
    writeInt(static_cast<int32_t>(text.size()));
    put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void BinaryWriter::writeByteArray(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) {
        return;
    }
    put(data, static_cast<size_t>(length));
}

void BinaryWriter::write() {}

bool BinaryWriter::finish(bool sync) {
    if (mFile == nullptr) {
        return false;
    }
    flushBuffer();
    bool ok = !mFailed && std::fflush(mFile) == 0;
    if (ok && sync) {
        ok = ::fsync(::fileno(mFile)) == 0;
    }
    ok = std::fclose(mFile) == 0 && ok;
    mFile = nullptr;
    mFailed = mFailed || !ok;
    return ok;
}

} // namespace Holvaren::Util
