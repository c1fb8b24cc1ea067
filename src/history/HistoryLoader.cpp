#include "history/HistoryLoader.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "history/History.h"
#include "util/BinaryReader.h"

namespace Holvaren::Qel::History {

namespace {

constexpr int kReservedSize = 40;
// year, month, four params and the byte counts of five strings: the least an entry can take.
constexpr int64_t kSmallestEntry = 44;

// Reads through the shared binary reader, keeps the count of bytes taken and remembers whether any read ran
// past the end, so that a damaged file is refused at its first short read.
class Source {
public:
    explicit Source(Util::BinaryReader& reader) : mReader(reader) {}

    int32_t readInt() {
        const int32_t value = mReader.readInt();
        consume(4);
        return value;
    }
    // The same reading as the shared reader's strings, with the stored byte count kept in the tally.
    std::string readString() {
        const int32_t length = readInt();
        if (failed() || length <= 0 || length > remaining()) {
            mBroken = mBroken || length < 0 || length > remaining();
            return "";
        }
        std::string text(static_cast<size_t>(length), '\0');
        mReader.readByteArray(reinterpret_cast<uint8_t*>(text.data()), length);
        consume(length);
        text.resize(text.find('\0') == std::string::npos ? text.size() : text.find('\0'));
        return text;
    }
    bool skip(int length) {
        std::vector<uint8_t> buffer(static_cast<size_t>(length));
        mReader.readByteArray(buffer.data(), length);
        consume(length);
        return !failed();
    }
    bool readMagic() {
        uint8_t magic[3] = {0, 0, 0};
        mReader.readByteArray(magic, 3);
        consume(3);
        return !failed() && magic[0] == 'Q' && magic[1] == 'H' && magic[2] == 'D';
    }
    bool failed() const { return mBroken || mReader.isEOF() || mConsumed > mReader.getFileSize(); }
    int64_t remaining() const { return std::max<int64_t>(0, mReader.getFileSize() - mConsumed); }

private:
    void consume(int64_t bytes) { mConsumed += bytes; }

    Util::BinaryReader& mReader;
    int64_t mConsumed = 0;
    bool mBroken = false;
};

void copyHeader(const History& from, History* to) {
    to->setDataVersion(from.getDataVersion());
    to->setScore(from.getScore());
    to->setFaceID(from.getFaceID());
    to->setAge(from.getAge());
    to->setJob(from.getJob());
    to->setPower(from.getPower());
    to->setDiplomacy(from.getDiplomacy());
    to->setIntellect(from.getIntellect());
    to->setEconomy(from.getEconomy());
    to->setLuck(from.getLuck());
    to->setEquipment(from.getEquipment());
    to->setNationID(from.getNationID());
    to->setNationName(from.getNationName());
    to->setPlayerName(from.getPlayerName());
}

} // namespace

bool HistoryLoader::load(const std::string& path, History* record) {
    return read(path, record, true);
}

bool HistoryLoader::loadHeaderOnly(const std::string& path, History* record) {
    return read(path, record, false);
}

bool HistoryLoader::read(const std::string& path, History* record, bool withEntries) {
    if (record == nullptr) {
        return false;
    }
    Util::BinaryReader reader;
    if (!reader.load(path)) {
        return false;
    }
    Source in(reader);
    if (!in.readMagic()) {
        return false;
    }

    History header;
    header.setDataVersion(in.readInt());
    header.setScore(in.readInt());
    header.setFaceID(in.readInt());
    header.setAge(in.readInt());
    header.setJob(in.readInt());
    header.setPower(in.readInt());
    header.setDiplomacy(in.readInt());
    header.setIntellect(in.readInt());
    header.setEconomy(in.readInt());
    header.setLuck(in.readInt());
    header.setEquipment(in.readInt());
    header.setNationID(in.readInt());
    header.setNationName(in.readString());
    header.setPlayerName(in.readString());
    if (in.failed()) {
        return false;
    }

    std::vector<HistoryEvent> entries;
    if (withEntries) {
        const int32_t count = in.readInt();
        if (in.failed() || count < 0) {
            return false;
        }
        entries.reserve(static_cast<size_t>(std::min<int64_t>(count, in.remaining() / kSmallestEntry)));
        for (int32_t i = 0; i < count; ++i) {
            HistoryEvent entry;
            entry.year = in.readInt();
            entry.month = in.readInt();
            entry.type = in.readString();
            entry.param1 = in.readInt();
            entry.param2 = in.readInt();
            entry.param3 = in.readInt();
            entry.param4 = in.readInt();
            entry.text1 = in.readString();
            entry.text2 = in.readString();
            entry.text3 = in.readString();
            entry.text4 = in.readString();
            if (in.failed()) {
                return false;
            }
            entries.push_back(std::move(entry));
        }
        if (!in.skip(kReservedSize)) {
            return false;
        }
    }

    copyHeader(header, record);
    if (withEntries) {
        record->getHisotryContainer()->swap(entries);
    }
    return true;
}

} // namespace Holvaren::Qel::History
