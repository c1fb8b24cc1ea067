#pragma once

#include <string>

namespace Holvaren::Qel {
class DatabasePipe;
class PlayerAttribute;
} // namespace Holvaren::Qel

namespace QelTool {

// The one-object JSON summaries that qel-tool prints for a loaded world and a loaded save.
class WorldReport {
public:
    static std::string scenario(const Holvaren::Qel::DatabasePipe& pipe);
    static std::string save(const Holvaren::Qel::DatabasePipe& pipe,
                            Holvaren::Qel::PlayerAttribute& attribute);
};

} // namespace QelTool
