#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "util/FieldBytes.h"

namespace Holvaren::Util {

// Writes the game's little-endian record files through the C file interface, gathering items in memory
// and writing them in blocks; or the same bytes into a string in memory.
class BinaryWriter {
public:
    BinaryWriter();
    ~BinaryWriter();

    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    // Creates or truncates the file for binary writing; true when it is open.
    bool open(const std::string& path);
    // Writes into `sink` (emptied first) instead of a file; it holds every byte once closed or finished.
    void openMemory(std::string* sink);
    void close();

    // Writes without an open file do nothing. Inline: a save is some ten thousand of them, and the block
    // has room for nearly all.
    void writeInt(int32_t value) {
        if (mEnd - mAt >= 4) {
            mAt = FieldBytes::putInt(mAt, value);
        } else {
            writeIntSlow(value);
        }
    }
    void writeShort(int16_t value) {
        if (mEnd - mAt >= 2) {
            mAt = FieldBytes::putShort(mAt, value);
        } else {
            writeShortSlow(value);
        }
    }
    void writeByte(uint8_t value) {
        if (mAt != mEnd) {
            *mAt++ = value;
        } else {
            writeByteSlow(value);
        }
    }
    // Int32 byte count, then the bytes.
    void writeString(const std::string& text) {
        // A name fits the block's room nearly always: count and bytes are stored at once.
        const size_t size = text.size();
        if (size <= kInlineString && static_cast<size_t>(mEnd - mAt) >= size + 4) {
            writeInt(static_cast<int32_t>(size));
            std::memcpy(mAt, text.data(), size);
            mAt += size;
        } else {
            writeStringSlow(text);
        }
    }
    void writeByteArray(const uint8_t* data, int32_t length) {
        if (data != nullptr && length > 0 && mEnd - mAt >= length) {
            std::memcpy(mAt, data, static_cast<size_t>(length));
            mAt += length;
        } else {
            writeByteArraySlow(data, length);
        }
    }
    void write();

    // True once a write fell short or the file could not be opened; the callers that must not lose data
    // (the save writers) check it before they replace the previous file.
    bool hasFailed() const { return mFailed; }
    // Flushes, optionally syncs to the storage, and closes; true when every write, the flush, the sync and
    // the close succeeded.
    bool finish(bool sync);

private:
    static constexpr size_t kInlineString = 256;

    void writeIntSlow(int32_t value);
    void writeShortSlow(int16_t value);
    void writeByteSlow(uint8_t value);
    void writeByteArraySlow(const uint8_t* data, int32_t length);
    void writeStringSlow(const std::string& text);
    void put(const uint8_t* bytes, size_t length);
    bool isOpen() const { return mFile != nullptr || mSink != nullptr; }
    uint8_t* sinkData() const { return reinterpret_cast<uint8_t*>(mSink->data()); }
    // Gives the memory image room for at least `length` more bytes.
    void growSink(size_t length);
    // Cuts the memory image to the bytes written and lets it go.
    void endSink();
    // Empties the full block into the file; false without a file.
    bool makeRoom();

    // Hands the gathered bytes to the file in one call.
    void flushBuffer();

    std::FILE* mFile;
    // The memory image while one is written: its bytes are the block.
    std::string* mSink;
    bool mFailed;
    // Items are gathered here and written in large blocks: a save is some ten thousand small items. The
    // block is allocated (not cleared) when a file is opened; [mBlock, mAt) is filled, and mEnd is the
    // block's end while a file is open (a memory image fills its sink the same way); mAt == mEnd
    // otherwise, so every write takes the slow path.
    std::unique_ptr<uint8_t[]> mBlock;
    uint8_t* mAt;
    uint8_t* mEnd;
};

} // namespace Holvaren::Util
