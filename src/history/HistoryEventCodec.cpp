/*
 * Turns one history entry into bytes and back. The fields carry no names or tags, so write and
 * read must keep the same order and types; a change to one needs the same change in the other, and
 * files already stored would no longer match.
 */
#include "history/HistoryEventCodec.h"

#include "util/BinaryReader.h"
#include "util/BinaryWriter.h"

namespace Holvaren::Qel::History {

void HistoryEventCodec::write(Util::BinaryWriter& out, const HistoryEvent& entry) {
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

// The end flag is not tested here, so the caller must test it before keeping the entry.
HistoryEvent HistoryEventCodec::read(Util::BinaryReader& in) {
    HistoryEvent entry;
    entry.year = in.readInt();
    entry.month = in.readInt();
    entry.type = in.readString(true);
    entry.param1 = in.readInt();
    entry.param2 = in.readInt();
    entry.param3 = in.readInt();
    entry.param4 = in.readInt();
    entry.text1 = in.readString(true);
    entry.text2 = in.readString(true);
    entry.text3 = in.readString(true);
    entry.text4 = in.readString(true);
    return entry;
}

} // namespace Holvaren::Qel::History
