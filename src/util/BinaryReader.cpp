/*
 * Loads a whole file into memory and hands out its fields from a moving position. The inline reads
 * in the header test the remaining bytes themselves and come here only when too few are left; the
 * other reads ask take first, or make the same test. The end flag records a read that asked for
 * too much, so callers can read on and check isEOF afterwards.
 */
#include "util/BinaryReader.h"

#include <cstring>
#include <limits>
#include <utility>

#include "stage/system/Files.h"
#include "stage/system/Log.h"

namespace Holvaren::Util {

BinaryReader::BinaryReader() : mFileSize(0), mData(), mEndOfFile(false), mPosition(0) {}

BinaryReader::~BinaryReader() = default;

bool BinaryReader::load(const std::string& path) {
    stage::Files& files = stage::Files::instance();
    if (!files.exists(path)) {
        return false;
    }
    std::optional<stage::Bytes> bytes = files.readBytes(path);
    if (!bytes || bytes->empty()) {
        return false;
    }
    // Size and position are int32, so a larger file could not be addressed.
    if (bytes->size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
        stage::Log::debug("BinaryReader: file too large: " + path);
        return false;
    }
    mFileSize = static_cast<int32_t>(bytes->size());
    mData = std::move(*bytes);
    mEndOfFile = false;
    return true;
}

void BinaryReader::close() {}

int32_t BinaryReader::getFileSize() const {
    return mFileSize;
}

bool BinaryReader::take(int32_t length) {
    // Without a loaded file the read fails but the end flag stays unset.
    if (mData.empty()) {
        return false;
    }
    // Subtracting keeps a huge length from overflowing, as mPosition + length could. With 10 bytes
    // and position 8, a length of 4 exceeds the 2 left. At the very end even a length of 0 sets
    // the flag.
    if (length < 0 || mPosition >= mFileSize || length > mFileSize - mPosition) {
        mEndOfFile = true;
        return false;
    }
    return true;
}

int32_t BinaryReader::readIntPastEnd() {
    // Called only for its effect on the end flag.
    take(4);
    return -1;
}

int32_t BinaryReader::readShort() {
    if (!take(2)) {
        return -1;
    }
    const int32_t value = FieldBytes::getShort(mData.data() + mPosition);
    mPosition += 2;
    return value;
}

int32_t BinaryReader::readBytePastEnd() {
    take(1);
    return 255;
}

void BinaryReader::readByteArray(uint8_t* destination, int32_t length) {
    if (!take(length)) {
        return;
    }
    // A null destination skips the bytes: the position still moves.
    if (destination != nullptr && length > 0) {
        std::memcpy(destination, mData.data() + mPosition, static_cast<size_t>(length));
    }
    mPosition += length;
}

void BinaryReader::readFullData(uint8_t* destination) {
    // Asks for the full file size, so it succeeds only while nothing has been read yet.
    readByteArray(destination, getFileSize());
}

std::string BinaryReader::readString(bool /*flag*/) {
    const int32_t count = readInt();
    if (count == 0 || mData.empty()) {
        return std::string();
    }
    // A count cut off by the file's end arrives as -1 and is caught here too. After a bad count
    // the position stays just behind the count.
    if (count < 0 || count > mFileSize - mPosition) {
        mEndOfFile = true;
        return std::string();
    }
    const char* start = reinterpret_cast<const char*>(mData.data() + mPosition);
    // Moves past all counted bytes, even those after a zero: a count of 8 holding "abc" and five
    // zeros returns "abc" and advances 8, so the next field is read from its right place.
    mPosition += count;
    return std::string(start, strnlen(start, static_cast<size_t>(count)));
}

int32_t BinaryReader::getRemaining() const {
    return mPosition < mFileSize ? mFileSize - mPosition : 0;
}

bool BinaryReader::isEOF() const {
    // Still false after the last byte has been read exactly; only a further read sets it.
    return mEndOfFile;
}

} // namespace Holvaren::Util
