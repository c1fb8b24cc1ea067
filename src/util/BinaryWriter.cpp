#include "util/BinaryWriter.h"

#include <cstring>
#include <limits>

#include <unistd.h>

namespace Holvaren::Util {

BinaryWriter::BinaryWriter() : mFile(nullptr), mFailed(false), mUsed(0) {}

BinaryWriter::~BinaryWriter() {
    close();
}

namespace {
constexpr size_t kBlockSize = 64 * 1024;
} // namespace

bool BinaryWriter::open(const std::string& path) {
    close();
    mFile = std::fopen(path.c_str(), "wb+");
    mFailed = mFile == nullptr;
    if (mFile == nullptr) {
        return false;
    }
    // The block is the only buffer: the C library's own would copy every byte once more.
    std::setvbuf(mFile, nullptr, _IONBF, 0);
    if (mBuffer.size() != kBlockSize) {
        mBuffer.assign(kBlockSize, 0);
    }
    mUsed = 0;
    return true;
}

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
    if (length > mBuffer.size() - mUsed) {
        flushBuffer();
        if (length >= mBuffer.size()) {
            // Larger than a block: straight to the file.
            mFailed = mFailed || std::fwrite(bytes, 1, length, mFile) != length;
            return;
        }
    }
    std::memcpy(mBuffer.data() + mUsed, bytes, length);
    mUsed += length;
}

void BinaryWriter::flushBuffer() {
    if (mFile != nullptr && mUsed > 0 && std::fwrite(mBuffer.data(), 1, mUsed, mFile) != mUsed) {
        mFailed = true;
    }
    mUsed = 0;
}

uint8_t* BinaryWriter::room(size_t length) {
    if (mFile == nullptr) {
        return nullptr;
    }
    if (length > mBuffer.size() - mUsed) {
        flushBuffer();
    }
    uint8_t* at = mBuffer.data() + mUsed;
    mUsed += length;
    return at;
}

void BinaryWriter::writeInt(int32_t value) {
    if (uint8_t* at = room(4)) {
        const auto bits = static_cast<uint32_t>(value);
        at[0] = static_cast<uint8_t>(bits);
        at[1] = static_cast<uint8_t>(bits >> 8);
        at[2] = static_cast<uint8_t>(bits >> 16);
        at[3] = static_cast<uint8_t>(bits >> 24);
    }
}

void BinaryWriter::writeShort(int16_t value) {
    if (uint8_t* at = room(2)) {
        const auto bits = static_cast<uint16_t>(value);
        at[0] = static_cast<uint8_t>(bits);
        at[1] = static_cast<uint8_t>(bits >> 8);
    }
}

void BinaryWriter::writeByte(uint8_t value) {
    if (uint8_t* at = room(1)) {
        *at = value;
    }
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
