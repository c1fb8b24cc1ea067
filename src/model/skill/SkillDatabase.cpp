/*
 * Passes each call on to a RecordList, which holds the skills, finds them by id and deletes them.
 * Skills taken out remain allocated until the list is cleared, refilled or destroyed, so pointers
 * handed out earlier outlive a removal.
 */
#include "model/skill/SkillDatabase.h"

namespace Holvaren::Qel::Skill {

SkillDatabase::SkillDatabase() = default;

SkillDatabase::~SkillDatabase() = default;

void SkillDatabase::add(Skill* skill) {
    mRecords.add(skill);
}

int SkillDatabase::getCount() const {
    return mRecords.count();
}

Skill* SkillDatabase::getSkill(unsigned int index) const {
    return mRecords.at(index);
}

Skill* SkillDatabase::getSkillByID(int id) const {
    return mRecords.findByKey(id);
}

int SkillDatabase::getMaxID() const {
    return mRecords.maxKey([](const Skill& skill) { return skill.getID(); });
}

// Finds the skill first and removes it by pointer, so of two skills sharing an id, one stays and
// is found next.
void SkillDatabase::removeBySkillID(int id) {
    mRecords.remove(getSkillByID(id));
}

void SkillDatabase::remove(Skill* skill) {
    mRecords.remove(skill);
}

void SkillDatabase::clear() {
    mRecords.clear();
}

void SkillDatabase::setResources(std::vector<Skill*>* list) {
    mRecords.setResources(list);
}

// Works on the list passed in and leaves this database's own records alone.
void SkillDatabase::releaseResrouceAll(std::vector<Skill*>* list) {
    RecordList<Skill>::destroyAll(list);
}

std::vector<Skill*>* SkillDatabase::getContainer() const {
    return mRecords.container();
}

const std::vector<Skill*>& SkillDatabase::getRecords() const {
    return mRecords.records();
}

} // namespace Holvaren::Qel::Skill
