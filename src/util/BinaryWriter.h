#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace Holvaren::Util {

// Writes the game's little-endian record files through the C file interface, gathering items in memory
// and writing them in blocks.
class BinaryWriter {
public:
    BinaryWriter();
    ~BinaryWriter();

    BinaryWriter(const BinaryWriter&) = delete;
    BinaryWriter& operator=(const BinaryWriter&) = delete;

    // Creates or truncates the file for binary writing; true when it is open.
    bool open(const std::string& path);
    void close();

    // Writes without an open file do nothing.
    void writeInt(int32_t value);
    void writeShort(int16_t value);
    void writeByte(uint8_t value);
    // Int32 byte count, then the bytes.
    void writeString(const std::string& text);
    void writeByteArray(const uint8_t* data, int32_t length);
    void write();

    // True once a write fell short or the file could not be opened; the callers that must not lose data
    // (the save writers) check it before they replace the previous file.
    bool hasFailed() const { return mFailed; }
    // Flushes, optionally syncs to the storage, and closes; true when every write, the flush, the sync and
    // the close succeeded.
    bool finish(bool sync);

private:
    void put(const uint8_t* bytes, size_t length);
    // The next `length` bytes of the block (at most a few), flushing it first when full; null without a file.
    uint8_t* room(size_t length);

    // Hands the gathered bytes to the file in one call.
    void flushBuffer();

    std::FILE* mFile;
    bool mFailed;
    // Items are gathered here and written in large blocks: a save is some ten thousand small items. The
    // block is allocated when a file is opened; mUsed bytes of it are filled.
    std::vector<uint8_t> mBuffer;
    size_t mUsed;
};

} // namespace Holvaren::Util
