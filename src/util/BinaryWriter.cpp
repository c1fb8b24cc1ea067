#include "util/BinaryWriter.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include <unistd.h>

namespace Holvaren::Util {

BinaryWriter::BinaryWriter() : mFile(nullptr), mSink(nullptr), mFailed(false), mAt(nullptr), mEnd(nullptr) {}

BinaryWriter::~BinaryWriter() {
    close();
}

namespace {
constexpr size_t kBlockSize = 64 * 1024;
// A memory image starts with room for the save of a small world and doubles (each step is cleared, so a
// larger start costs every small save).
constexpr size_t kFirstImageSize = 4 * 1024;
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
    if (mBlock == nullptr) {
        mBlock.reset(new uint8_t[kBlockSize]);
    }
    mAt = mBlock.get();
    mEnd = mAt + kBlockSize;
    return true;
}

void BinaryWriter::openMemory(std::string* sink) {
    close();
    mFailed = sink == nullptr;
    if (sink == nullptr) {
        return;
    }
    // The sink itself is the block: the image needs no copy when it is done.
    sink->clear();
    mSink = sink;
    growSink(kFirstImageSize);
}

void BinaryWriter::growSink(size_t length) {
    const size_t used = mAt == nullptr ? 0 : static_cast<size_t>(mAt - sinkData());
    mSink->resize(std::max(used + length, 2 * mSink->size()));
    mAt = sinkData() + used;
    mEnd = sinkData() + mSink->size();
}

void BinaryWriter::endSink() {
    mSink->resize(static_cast<size_t>(mAt - sinkData()));
    mSink = nullptr;
    mAt = mEnd = nullptr;
}

void BinaryWriter::close() {
    if (mFile != nullptr) {
        flushBuffer();
        std::fclose(mFile);
        mFile = nullptr;
    }
    if (mSink != nullptr) {
        endSink();
    }
    mAt = mEnd = nullptr;
}

void BinaryWriter::put(const uint8_t* bytes, size_t length) {
    if (!isOpen() || length == 0) {
        return;
    }
    if (length > static_cast<size_t>(mEnd - mAt)) {
        if (mSink != nullptr) {
            growSink(length);
        } else {
            flushBuffer();
            if (length >= kBlockSize) {
                // Larger than a block: straight to the file.
                mFailed = mFailed || std::fwrite(bytes, 1, length, mFile) != length;
                return;
            }
        }
    }
    std::memcpy(mAt, bytes, length);
    mAt += length;
}

void BinaryWriter::flushBuffer() {
    if (mFile == nullptr) {
        return;
    }
    const auto used = static_cast<size_t>(mAt - mBlock.get());
    if (used > 0 && std::fwrite(mBlock.get(), 1, used, mFile) != used) {
        mFailed = true;
    }
    mAt = mBlock.get();
}

bool BinaryWriter::makeRoom() {
    if (mSink != nullptr) {
        growSink(1);
        return true;
    }
    if (mFile == nullptr) {
        return false;
    }
    flushBuffer();
    return true;
}

// The block is full (or no file is open): flushed, the inline write has room.
void BinaryWriter::writeIntSlow(int32_t value) {
    if (makeRoom()) {
        writeInt(value);
    }
}

void BinaryWriter::writeShortSlow(int16_t value) {
    if (makeRoom()) {
        writeShort(value);
    }
}

void BinaryWriter::writeByteSlow(uint8_t value) {
    if (makeRoom()) {
        writeByte(value);
    }
}

void BinaryWriter::writeStringSlow(const std::string& text) {
    // A text longer than an int32 count can say cannot be stored; write it empty rather than a lying count.
    if (text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        writeInt(0);
        return;
    }
    writeInt(static_cast<int32_t>(text.size()));
    put(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

void BinaryWriter::writeByteArraySlow(const uint8_t* data, int32_t length) {
    if (data == nullptr || length <= 0) {
        return;
    }
    put(data, static_cast<size_t>(length));
}

void BinaryWriter::write() {}

bool BinaryWriter::finish(bool sync) {
    if (mSink != nullptr) {
        // Memory has no storage to sync.
        endSink();
        return !mFailed;
    }
    if (mFile == nullptr) {
        return false;
    }
    flushBuffer();
    mAt = mEnd = nullptr;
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
