#pragma once

#include "model/ModelForward.h"

#include <cstddef>
#include <cstdint>

namespace Holvaren::Util {
class BinaryWriter;
} // namespace Holvaren::Util

namespace Holvaren::Qel::Stream {

// Writes one record in the layout shared by the scenario file and the automatic save file. With
// `isSaveData` the fields that only a save holds are written too; the loader's section readers read the
// same layouts back.
class RecordWriter {
public:
    RecordWriter(Util::BinaryWriter& out, bool isSaveData) : mOut(out), mSaveData(isSaveData) {}

    void writeNation(const Nation::Nation& nation);
    void writeHuman(const Human::Human& human);
    void writeCastle(const Castle::Castle& castle);
    void writeCastlePathway(const CastlePathway::CastlePathway& pathway);
    void writeDiplomacy(const Diplomacy::Diplomacy& diplomacy);
    void writeCountry(const Country::Country& country);
    void writeFaction(const Faction::Faction& faction);
    void writeItem(const Item::Item& item);
    // Wars exist only in the save file.
    void writeWar(const War::War& war);

    // A section: the count, then every non-null record in list order.
    template <class List, class WriteOne>
    void writeSection(const List* list, WriteOne writeOne) {
        int32_t count = 0;
        if (list != nullptr) {
            for (const auto* record : *list) {
                count += record != nullptr ? 1 : 0;
            }
        }
        writeCount(count);
        if (list == nullptr) {
            return;
        }
        for (const auto* record : *list) {
            if (record != nullptr) {
                (this->*writeOne)(*record);
            }
        }
    }

private:
    void writeCount(int32_t count);
    // Appends the gathered [bytes, at).
    void append(const uint8_t* bytes, const uint8_t* at);
    // `at` when the group block still has `size` bytes of room, else the block is appended and restarts.
    uint8_t* room(uint8_t* bytes, uint8_t* at, size_t size);

    Util::BinaryWriter& mOut;
    bool mSaveData;
};

} // namespace Holvaren::Qel::Stream
