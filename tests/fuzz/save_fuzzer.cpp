// The save loader ("continue") on hostile save files. Whatever it accepts must be a game that the writer can
// store and the loader read back: writing the loaded game and loading that again gives the same bytes when
// written once more. The header reader alone must not crash either.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "model/DatabasePipe.h"
#include "model/PlayerAttribute.h"
#include "stream/SaveData.h"
#include "stream/SaveDataLoader.h"

namespace {

using Holvaren::Qel::DatabasePipe;
using Holvaren::Qel::PlayerAttribute;
using Holvaren::Qel::Stream::SaveData;
using Holvaren::Qel::Stream::SaveDataLoader;

struct Game {
    DatabasePipe* pipe = DatabasePipe::create();
    PlayerAttribute* attribute = PlayerAttribute::create(pipe);
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QelFuzz::Input input(QelFuzz::Layouts::Keep);
    QelFuzz::serveGameData();
    const std::string home = QelFuzz::sandboxRoot() + "/home/SaveData/";
    const std::string path = home + "auto_savedata.qls";
    QelFuzz::serveFile(path, data, size);

    SaveData header;
    SaveDataLoader().loadHeaderOnly(path, &header);

    Game game;
    if (!SaveDataLoader().load(path, game.attribute, game.pipe)) {
        return 0;
    }
    const std::string first = QelFuzz::saveGame(game.attribute, game.pipe, home + "first.qls");
    QelFuzz::serveFile(home + "first.qls", reinterpret_cast<const uint8_t*>(first.data()), first.size());
    Game again;
    if (!SaveDataLoader().load(home + "first.qls", again.attribute, again.pipe)) {
        QelFuzz::fail("a save written from a loaded game was refused");
    }
    if (QelFuzz::saveGame(again.attribute, again.pipe, home + "second.qls") != first) {
        QelFuzz::fail("a loaded game saved twice gave different files");
    }
    return 0;
}
