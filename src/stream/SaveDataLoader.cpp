#include "stream/SaveDataLoader.h"

#include "gameevent/GameEvent.h"
#include "gameevent/GameEventReader.h"
#include "history/HistoryEvent.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "stage/Log.h"
#include "stream/SaveData.h"
#include "util/BinaryReader.h"

#include <memory>

namespace Holvaren::Qel::Stream {

bool SaveDataLoader::load(const std::string& path, PlayerAttribute* attribute, DatabasePipe* pipe) {
    if (attribute == nullptr || pipe == nullptr) {
        return false;
    }
    auto reader = std::make_unique<Util::BinaryReader>();
    if (!reader->load(path)) {
        stage::Log::debug("no save to continue at " + path);
        return false;
    }
    setReader(std::move(reader));
    Util::BinaryReader* in = getReader();

    SaveData* header = attribute->getSaveDataHeader();
    loadHeader(header, true);
    const int32_t nowYear = header != nullptr ? header->getNowYear() : 0;
    loadNation(pipe->getNationDatabase(), true);
    loadHuman(pipe->getHumanDatabase(), nowYear, true);
    loadCastle(pipe->getCastleDatabase(), true);
    loadCastlePathway(pipe->getCastlePathwayDatabase());
    loadDiplomacy(pipe->getDiplomacyDatabase(), true);
    loadCountry(pipe->getCountryDatabase());
    loadFaction(pipe->getFactionDatabase());
    loadItem(pipe->getItemDatabase(), true);
    GameEvent::GameEvent::init();
    bool append = false;
    for (const char* file : GameEvent::GameEventReader::kFiles) {
        loadGameEvent(pipe->getGameEventDatabase(), file, append);
        append = true;
    }
    loadSkill(pipe->getSkillDatabase());
    loadFlagMap(pipe->getGameEventDatabase());
    loadWar(pipe->getWarDatabase(), true);

    auto* history = attribute->getHistoryEvent();
    const int32_t count = in->readInt();
    if (history != nullptr) {
        history->clear();
    }
    for (int32_t i = 0; i < count && !in->isEOF(); ++i) {
        History::HistoryEvent entry;
        entry.year = in->readInt();
        entry.month = in->readInt();
        entry.type = in->readString(true);
        entry.param1 = in->readInt();
        entry.param2 = in->readInt();
        entry.param3 = in->readInt();
        entry.param4 = in->readInt();
        entry.text1 = in->readString(true);
        entry.text2 = in->readString(true);
        entry.text3 = in->readString(true);
        entry.text4 = in->readString(true);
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
    auto reader = std::make_unique<Util::BinaryReader>();
    if (header == nullptr || !reader->load(path)) {
        return false;
    }
    setReader(std::move(reader));
    loadHeader(header, true);
    const bool whole = !getReader()->isEOF();
    releaseReader();
    return whole;
}

} // namespace Holvaren::Qel::Stream
