#pragma once

#include "model/QelData.h"

#include <cstdint>

namespace Holvaren::Qel::Faction {

// A group of officers and its head.
class Faction : public QelData {
public:
    Faction() = default;

    virtual int32_t getFactionID() const { return mFactionID; }
    virtual void setFactionID(int32_t value) { mFactionID = value; }
    virtual int32_t getHeadHumanID() const { return mHeadHumanID; }
    virtual void setHeadHumanID(int32_t value) { mHeadHumanID = value; }

private:
    int32_t mFactionID = 0;
    int32_t mHeadHumanID = 0;
};

} // namespace Holvaren::Qel::Faction
