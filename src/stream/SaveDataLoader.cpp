/*
 * Reads a save back in the order in which SaveDataWriter::writeAll lays it down: header, world
 * sections, flags, wars, history. No test for the end stands between the sections; isEOF after the
 * last item decides the result. The loadDefinitions step has no counterpart in the writer.
 */
#include "stream/SaveDataLoader.h"

#include "gameevent/GameEvent.h"
#include "history/HistoryEventCodec.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "stage/system/Log.h"
#include "stream/SaveData.h"
#include "util/BinaryReader.h"

#include <memory>

namespace Holvaren::Qel::Stream {

bool SaveDataLoader::load(const std::string& path, PlayerAttribute* attribute, DatabasePipe* pipe) {
    if (attribute == nullptr || pipe == nullptr) {
        return false;
    }
    if (!openFile(path)) {
        stage::Log::debug("no save to continue at " + path);
        return false;
    }
    Util::BinaryReader* in = getReader();

    SaveData* header = attribute->getSaveDataHeader();
    loadHeader(header, true);
    // The year comes from the header just read, so the header has to go first; without a header it
    // is 0.
    loadWorldSections(pipe, header != nullptr ? header->getNowYear() : 0, true);
    loadDefinitions(pipe);
    loadFlagMap(pipe->getGameEventDatabase());
    loadWar(pipe->getWarDatabase(), true);

    auto* history = attribute->getHistoryEvent();
    const int32_t count = in->readInt();
    if (history != nullptr) {
        history->clear();
    }
    // The end test keeps a damaged count from running on, and an entry that hits the end is
    // dropped. Entries are decoded even without a list, so that a cut is still noticed.
    for (int32_t i = 0; i < count && !in->isEOF(); ++i) {
        History::HistoryEvent entry = History::HistoryEventCodec::read(*in);
        if (!in->isEOF() && history != nullptr) {
            history->push_back(std::move(entry));
        }
    }
    const bool whole = !in->isEOF();
    releaseReader();
    if (!whole) {
        stage::Log::debug("the save " + path + " is damaged: it ends early");
    }
    return whole;
}

bool SaveDataLoader::loadHeaderOnly(const std::string& path, SaveData* header) {
    if (header == nullptr || !openFile(path)) {
        return false;
    }
    loadHeader(header, true);
    const bool whole = !getReader()->isEOF();
    releaseReader();
    return whole;
}

} // namespace Holvaren::Qel::Stream
