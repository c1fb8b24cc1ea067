// The scenario loader (new game) on hostile scenario files. A world it accepts must hold the twenty vassal
// candidates after the file's officers, and must survive the round of a new game: saved, continued and
// saved again without a change.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "stream/SaveDataLoader.h"
#include "stream/ScenarioLoader.h"

namespace {

using Holvaren::Qel::DatabasePipe;
using Holvaren::Qel::PlayerAttribute;
using Holvaren::Qel::Stream::ScenarioLoader;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QelFuzz::Input input(QelFuzz::Layouts::Keep);
    QelFuzz::serveGameData();
    QelFuzz::serveFile("res/Data/scenario1.qel", data, size);

    DatabasePipe* pipe = DatabasePipe::create();
    if (!pipe->load("res/Data/scenario1.qel")) {
        if (size != 0) {
            QelFuzz::fail("a readable scenario file was refused");
        }
        return 0;
    }
    const Holvaren::Qel::Human::HumanDatabase* humans = pipe->getHumanDatabase();
    const int count = humans->getCount();
    if (count < ScenarioLoader::VASSAL_CANDIDATE_COUNT) {
        QelFuzz::fail("the vassal candidates are missing");
    }
    for (int i = 0; i < ScenarioLoader::VASSAL_CANDIDATE_COUNT; ++i) {
        const auto* candidate = humans->getHuman(count - ScenarioLoader::VASSAL_CANDIDATE_COUNT + i);
        if (candidate == nullptr ||
            candidate->getHumanID() != ScenarioLoader::VASSAL_CANDIDATE_FIRST_ID + i) {
            QelFuzz::fail("the vassal candidates are not the last twenty officers");
        }
    }

    const std::string home = QelFuzz::sandboxRoot() + "/home/SaveData/";
    PlayerAttribute* attribute = PlayerAttribute::create(pipe);
    const std::string first = QelFuzz::saveGame(attribute, pipe, home + "first.qls");
    // The continue reads the saved bytes from memory, as it would read them from the file.
    QelFuzz::serveFile(home + "first.qls", reinterpret_cast<const uint8_t*>(first.data()), first.size());
    DatabasePipe* continued = DatabasePipe::create();
    PlayerAttribute* continuedAttribute = PlayerAttribute::create(continued);
    if (!Holvaren::Qel::Stream::SaveDataLoader().load(home + "first.qls", continuedAttribute, continued)) {
        QelFuzz::fail("the save of a new game was refused");
    }
    if (QelFuzz::saveGame(continuedAttribute, continued, home + "second.qls") != first) {
        QelFuzz::fail("a new game saved, continued and saved again changed");
    }
    return 0;
}
