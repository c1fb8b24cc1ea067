#pragma once

#include "history/HistoryEvent.h"

namespace Holvaren::Util {
class BinaryReader;
class BinaryWriter;
} // namespace Holvaren::Util

namespace Holvaren::Qel::History {

// The byte layout of one play-history entry, shared by the play-history files and the automatic save.
class HistoryEventCodec {
public:
    // The smallest an entry can be: two dates, four numbers and five empty texts.
    static constexpr int kSmallestEntry = 44;

    static void write(Util::BinaryWriter& out, const HistoryEvent& entry);
    // Past the end of the file the reader's end flag tells the entry is incomplete.
    static HistoryEvent read(Util::BinaryReader& in);
};

} // namespace Holvaren::Qel::History
