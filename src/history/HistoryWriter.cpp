#include "history/HistoryWriter.h"

#include <cstdio>
#include <unistd.h>

#include "history/History.h"
#include "stage/Files.h"
#include "stage/Log.h"
#include "util/BinaryWriter.h"

namespace Holvaren::Qel::History {

namespace {

constexpr int kReservedSize = 40;

void writeRecord(Util::BinaryWriter& out, const History& record) {
    const uint8_t magic[] = {'Q', 'H', 'D'};
    out.writeByteArray(magic, 3);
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
    const uint8_t reserved[kReservedSize] = {};
    out.writeByteArray(reserved, kReservedSize);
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

    // A fresh temporary name beside the target, so that the rename stays within one file system.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) {
        stage::Log::debug("HistoryWriter: cannot create a file beside " + path);
        return false;
    }
    ::close(fd);

    Util::BinaryWriter out;
    bool ok = out.open(temporary);
    if (ok) {
        writeRecord(out, *record);
        ok = out.finish(true);
    }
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
