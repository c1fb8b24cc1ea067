#pragma once

// Forward declarations of the world's records, databases and registry, for headers that only pass them by
// pointer or reference.
namespace Holvaren::Qel {
class DatabasePipe;
class PlayerAttribute;
namespace Castle {
class Castle;
class CastleDatabase;
} // namespace Castle
namespace CastlePathway {
class CastlePathway;
class CastlePathwayDatabase;
} // namespace CastlePathway
namespace Country {
class Country;
class CountryDatabase;
} // namespace Country
namespace Diplomacy {
class Diplomacy;
class DiplomacyDatabase;
} // namespace Diplomacy
namespace Faction {
class Faction;
class FactionDatabase;
} // namespace Faction
namespace GameEvent {
class GameEvent;
class GameEventDatabase;
} // namespace GameEvent
namespace Human {
class Human;
class HumanDatabase;
} // namespace Human
namespace Item {
class Item;
class ItemDatabase;
} // namespace Item
namespace Nation {
class Nation;
class NationDatabase;
} // namespace Nation
namespace Scenario {
class Scenario;
} // namespace Scenario
namespace Skill {
class Skill;
class SkillDatabase;
} // namespace Skill
namespace War {
class War;
class WarDatabase;
} // namespace War
namespace Stream {
class SaveData;
class SaveDataWriter;
class ScenarioLoader;
} // namespace Stream
} // namespace Holvaren::Qel
