#pragma once

#include <vector>

#include "model/RecordList.h"
#include "model/skill/Skill.h"

namespace Holvaren::Qel::Skill {

// The skills of the skill file, in file order. Owns them.
class SkillDatabase {
public:
    SkillDatabase();
    virtual ~SkillDatabase();

    SkillDatabase(const SkillDatabase&) = delete;
    SkillDatabase& operator=(const SkillDatabase&) = delete;

    // The database owns the skill from then on.
    void add(Skill* skill);
    int getCount() const;
    // Null at or beyond the count.
    Skill* getSkill(unsigned int index) const;
    // The first skill with that id, null when none.
    Skill* getSkillByID(int id) const;
    // Largest id, 0 when empty.
    int getMaxID() const;
    // Take the first match out of the list; it stays alive until the database is cleared, given new
    // resources or destroyed.
    void removeBySkillID(int id);
    void remove(Skill* skill);
    // Deletes every skill (also removed ones) and empties the list.
    void clear();
    // Deletes the held skills and adopts the given heap list; given the list already held, does nothing.
    void setResources(std::vector<Skill*>* list);
    // Deletes every skill of the list and empties it.
    static void releaseResrouceAll(std::vector<Skill*>* list);

    std::vector<Skill*>* getContainer() const;
    // The same list, for walks that change none of its entries: unlike getContainer, it keeps the id index
    // trusted.
    const std::vector<Skill*>& getRecords() const;

private:
    RecordList<Skill> mRecords{[](const Skill& skill) { return skill.getID(); }, &Skill::idChanges()};
};

} // namespace Holvaren::Qel::Skill
