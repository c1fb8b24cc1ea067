#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/system/Bytes.h"
#include "util/FieldBytes.h"

namespace Holvaren::Util {

// Reads the game's little-endian record files from memory. A read that finds too few bytes sets the end
// flag, leaves the position where it was and returns a fixed value (-1 for integers, 255 for a byte, "" for
// a string), so a damaged file is read to its end without failing.
class BinaryReader {
public:
    BinaryReader();
    virtual ~BinaryReader();

    BinaryReader(const BinaryReader&) = delete;
    BinaryReader& operator=(const BinaryReader&) = delete;

    // Loads the whole file through the engine's file utilities (search paths and absolute paths). False for
    // a missing, unreadable or empty file. A reader loads one file in its life: the position is kept.
    bool load(const std::string& path);
    // The buffer lives until the reader is destroyed.
    void close();

    int32_t getFileSize() const;
    // Inline where the bytes are there: a load is some ten thousand reads. One test each (the position is
    // never past the end, nor below 0).
    int32_t readInt() {
        if (mFileSize - mPosition >= 4) {
            const uint8_t* p = mData.data() + mPosition;
            mPosition += 4;
            return FieldBytes::getInt(p);
        }
        return readIntPastEnd();
    }
    // Little-endian int16, sign-extended.
    int32_t readShort();
    // 0 to 255.
    int32_t readByte() {
        if (mPosition < mFileSize) {
            return mData[static_cast<size_t>(mPosition++)];
        }
        return readBytePastEnd();
    }
    // The next `length` bytes (a group of fixed fields) when that many remain, the position moved past them;
    // null when fewer remain, with nothing changed: the caller then reads the group field by field, which
    // gives the same values and end flag.
    const uint8_t* takeBlock(int32_t length) {
        if (length >= 0 && mFileSize - mPosition >= length) {
            const uint8_t* p = mData.data() + mPosition;
            mPosition += length;
            return p;
        }
        return nullptr;
    }
    // Copies length bytes and advances, or copies nothing and sets the end flag when fewer remain.
    void readByteArray(uint8_t* destination, int32_t length);
    void readFullData(uint8_t* destination);
    // An int32 byte count, then the bytes; the text ends at a zero byte among them. The flag has no effect.
    std::string readString(bool flag);
    bool isEOF() const;
    // Bytes left after the position; readers bound counts read from a file by it.
    int32_t getRemaining() const;

private:
    // True when length bytes remain; sets the end flag otherwise.
    bool take(int32_t length);
    // The reads of too few bytes (or of no file): the end flag and the fixed values.
    int32_t readIntPastEnd();
    int32_t readBytePastEnd();

    int32_t mFileSize;
    // The file as read (empty until a load).
    stage::Bytes mData;
    bool mEndOfFile;
    int32_t mPosition;
};

} // namespace Holvaren::Util
