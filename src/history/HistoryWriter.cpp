#include "history/HistoryWriter.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

#include "history/History.h"
#include "stage/Files.h"
#include "stage/Log.h"

namespace Holvaren::Qel::History {

namespace {

constexpr int kReservedSize = 40;

// The little-endian encoding shared by the game's binary files.
class Encoder {
public:
    void writeInt(int32_t value) {
        const auto bits = static_cast<uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            mBytes.push_back(static_cast<uint8_t>(bits >> shift));
        }
    }
    void writeString(const std::string& text) {
        writeInt(static_cast<int32_t>(text.size()));
        mBytes.insert(mBytes.end(), text.begin(), text.end());
    }
    void writeBytes(const char* data, size_t length) { mBytes.insert(mBytes.end(), data, data + length); }
    void writeZeros(size_t length) { mBytes.insert(mBytes.end(), length, 0); }
    const std::vector<uint8_t>& bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
};

std::vector<uint8_t> encode(const History& record) {
    Encoder out;
    out.writeBytes("QHD", 3);
    out.writeInt(record.getDataVersion());
    out.writeInt(record.getScore());
    out.writeInt(record.getFaceID());
    out.writeInt(record.getAge());
    out.writeInt(record.getJob());
    out.writeInt(record.getPower());
    out.writeInt(record.getDiplomacy());
    out.writeInt(record.getIntellect());
    out.writeInt(record.getEconomy());
    out.writeInt(record.getLuck());
    out.writeInt(record.getEquipment());
    out.writeInt(record.getNationID());
    out.writeString(record.getNationName());
    out.writeString(record.getPlayerName());
    const auto* entries = record.getHisotryContainer();
    out.writeInt(static_cast<int32_t>(entries->size()));
    for (const HistoryEvent& entry : *entries) {
        out.writeInt(entry.year);
        out.writeInt(entry.month);
        out.writeString(entry.type);
        out.writeInt(entry.param1);
        out.writeInt(entry.param2);
        out.writeInt(entry.param3);
        out.writeInt(entry.param4);
        out.writeString(entry.text1);
        out.writeString(entry.text2);
        out.writeString(entry.text3);
        out.writeString(entry.text4);
    }
    out.writeZeros(kReservedSize);
    return out.bytes();
}

bool writeAll(int fd, const std::vector<uint8_t>& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

} // namespace

bool HistoryWriter::write(const std::string& path, const History* record) {
    if (record == nullptr || path.empty()) {
        return false;
    }
    const stage::Files& files = stage::Files::instance();
    const std::string folder = History::getSaveFilePath();
    if (!files.directoryExists(folder)) {
        files.createDirectories(folder);
    }

    // The temporary file sits beside the target so that the rename cannot cross file systems.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        stage::Log::debug("HistoryWriter: cannot create a file beside " + path);
        return false;
    }
    bool ok = writeAll(fd, encode(*record));
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok) {
        ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        stage::Log::debug("HistoryWriter: writing " + path + " failed");
    }
    return ok;
}

} // namespace Holvaren::Qel::History
