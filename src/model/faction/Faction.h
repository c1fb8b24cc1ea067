#pragma once

#include "model/QelData.h"
#include "model/RecordKey.h"

#include <cstdint>

namespace Holvaren::Qel::Faction {

// A group of officers and its head.
class Faction : public QelData {
public:
    Faction() = default;

    virtual int32_t getFactionID() const { return mFactionID.get(); }
    virtual void setFactionID(int32_t value) { mFactionID.set(value); }
    // The count of id changes of the class, which the id indexes of its lists watch.
    static const KeyChanges& idChanges() { return decltype(mFactionID)::changes(); }
    virtual int32_t getHeadHumanID() const { return mHeadHumanID; }
    virtual void setHeadHumanID(int32_t value) { mHeadHumanID = value; }

private:
    RecordKey<Faction> mFactionID;
    int32_t mHeadHumanID = 0;
};

} // namespace Holvaren::Qel::Faction
