#pragma once

#include "stage/scene/Node.h"

namespace Holvaren::Qel {

// Engine-node base of the castle, road, faction, officer, item, nation and war databases. The registry
// creates and destroys them directly; they never join the node tree.
class Database : public stage::Node {
public:
    Database();
    ~Database() override;
};

} // namespace Holvaren::Qel
