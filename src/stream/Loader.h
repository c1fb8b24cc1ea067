#pragma once

#include <memory>

#include <rapidjson/document.h>

#include "stream/Stream.h"
#include "util/BinaryReader.h"

namespace Holvaren::Qel::Skill {
class SkillDatabase;
} // namespace Holvaren::Qel::Skill

namespace Holvaren::Qel::Stream {

// Base of the scenario and save loaders: holds the binary reader of the file being read (null otherwise) and
// the JSON document that the skill and game-event readers parse into.
class Loader : public Stream {
public:
    Loader();
    ~Loader();

    Loader(const Loader&) = delete;
    Loader& operator=(const Loader&) = delete;

    // Fills the database from "res/Data/Skill.json". A file that cannot be read or parsed, or that has no
    // array "root", leaves the database unchanged and writes one debug line. Elements that are not objects
    // are skipped; a missing or mistyped key leaves that field at its default.
    void loadSkill(Skill::SkillDatabase* database);

protected:
    Util::BinaryReader* getReader() const { return mReader.get(); }
    void setReader(std::unique_ptr<Util::BinaryReader> reader) { mReader = std::move(reader); }
    void releaseReader() { mReader.reset(); }
    rapidjson::Document& getDocument() { return mDocument; }

private:
    std::unique_ptr<Util::BinaryReader> mReader;
    rapidjson::Document mDocument;
};

} // namespace Holvaren::Qel::Stream
