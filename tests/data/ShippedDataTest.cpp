/*
 * Runs DataCheck::run over the shipped res folder and expects silence, then proves that the check
 * can speak: a copy of the folder gets one fault, and the resulting messages must name the faulty
 * record and the rule. Small factory functions turn an edit into a Break, a closure that applies
 * it to a BrokenCopy later, so that the large table can describe its faults before a copy exists.
 * Edits to plain JSON are written straight back into the copy, while scenario edits pass through
 * the built qel-tool or through ScenarioWriter to become a .qel file. DataCheck sees only the
 * finished folder, so an edit has to be on disk before the check runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "data/DataCheck.h"
#include "model/DatabasePipe.h"
#include "model/fixtures/TempFolder.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/scenario/Scenario.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stream/ScenarioWriter.h"

using Holvaren::Qel::DatabasePipe;
using Holvaren::Qel::Test::DataCheck;
using Holvaren::Qel::Test::TempFolder;

namespace {

namespace fs = std::filesystem;
using Json = rapidjson::Document;
using Value = rapidjson::Value;

// QEL_SOURCE_DIR and QEL_BINARY_DIR have to be quoted string literals supplied by the build,
// because they are joined to the text after them by literal concatenation.
const std::string kShippedRes = QEL_SOURCE_DIR "/res";
const std::string kScenarioSource = QEL_SOURCE_DIR "/data/scenario1.json";
// The tool has to be built before these tests run. Without it the shell command in compileScenario
// ends with a nonzero status and the case fails there.
const std::string kTool = QEL_BINARY_DIR "/tools/qel-tool";

// Puts one indented message on each line for failure output; an empty list gives an empty string.
std::string listed(const std::vector<std::string>& messages) {
    std::string out;
    for (const std::string& m : messages) {
        out += "  " + m + "\n";
    }
    return out;
}

// A file that cannot be opened yields an empty string and no error of its own. Callers that parse
// the result notice it as a parse error, since empty text is not a JSON document.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeJson(const std::string& path, const Json& doc) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    doc.Accept(writer);
    // The stream is a temporary, so it is flushed and closed at the end of this statement. The
    // tool or the check can therefore read the complete file as soon as writeJson returns.
    std::ofstream(path, std::ios::binary) << buffer.GetString();
}

// The element of an array of records whose key holds the id; the first element (and a failure) when none
// does.
Value& byId(Value& array, const char* key, int id) {
    // The result refers into the array itself, so edits through it change the document. Adding or
    // erasing elements of the array can make the reference stale.
    for (Value& record : array.GetArray()) {
        // The type is tested before GetInt because rapidjson asserts when a value of another type
        // is read as an int.
        if (record.HasMember(key) && record[key].IsInt() && record[key].GetInt() == id) {
            return record;
        }
    }
    ADD_FAILURE() << "no record with " << key << " " << id;
    // Gives the caller something to refer to after the failure is recorded, so the array must hold
    // at least one element.
    return array[0];
}

// Removes every element of an array for which drop holds.
void eraseIf(Value& array, const std::function<bool(const Value&)>& drop) {
    for (auto it = array.Begin(); it != array.End();) {
        // Erase moves the later elements down and returns the position of the one that followed,
        // so the iterator must not step on after a removal, or that element would be skipped.
        // End() is asked for again on each pass because it moves too.
        it = drop(*it) ? array.Erase(it) : it + 1;
    }
}

// A copy of the shipped res/ in a temporary folder, to break one rule in.
class BrokenCopy {
public:
    // The copy must itself be called res, as DataCheck refuses a folder with another name. A
    // failed copy throws, so no test goes on with half a folder.
    BrokenCopy() { fs::copy(kShippedRes, res(), fs::copy_options::recursive); }

    std::string res() const { return folder.file("res"); }

    // Rewrites a JSON file of the copy (name relative to res/).
    void editJson(const std::string& name, const std::function<void(Json&)>& edit) const {
        // An ASSERT leaves only the function or lambda it stands in. When one fails inside edit,
        // control comes back here and the document is still written; when one fails here, the
        // caller carries on with the file unedited.
        Json doc;
        doc.Parse(readFile(res() + "/" + name).c_str());
        ASSERT_FALSE(doc.HasParseError()) << name;
        // The edit receives the whole Document, not just a value, because added strings and
        // elements need its allocator.
        edit(doc);
        writeJson(res() + "/" + name, doc);
    }

    // Compiles an edited scenario source with the built tool into the copy's scenario file.
    void compileScenario(const std::function<void(Json&)>& edit) const {
        Json doc;
        doc.Parse(readFile(kScenarioSource).c_str());
        ASSERT_FALSE(doc.HasParseError());
        edit(doc);
        // The edited source and the log lie beside res, not in it, so the checked folder gains no
        // files that the shipped one lacks.
        const std::string source = folder.file("scenario1.json");
        writeJson(source, doc);
        const std::string log = folder.file("compile.log");
        // The single quotes keep paths with spaces in one piece. The redirection of stderr has to
        // follow that of stdout, so that both end up in the log.
        const std::string command = "'" + kTool + "' compile-scenario '" + source + "' '" + res() +
                                    "/Data/scenario1.qel' >'" + log + "' 2>&1";
        // The log is read only when the assertion fails, and then shows what the tool or the shell
        // had to say.
        ASSERT_EQ(std::system(command.c_str()), 0) << readFile(log);
    }

    // Writes the shipped scenario's records, edited, into the copy; for faults the compiler refuses.
    void writeScenario(const std::function<void(DatabasePipe&)>& edit) const {
        auto* pipe = new DatabasePipe();
        ASSERT_TRUE(pipe->init());
        Holvaren::Qel::Scenario::Scenario scenario;
        // Starts as true so that a reader which never sets it fails the expectation below instead
        // of passing unnoticed.
        bool cut = true;
        // The records come from the shipped file, not from the copy, so an earlier compileScenario
        // on the same copy would be overwritten by this method.
        EXPECT_TRUE(DataCheck::readRecords(kShippedRes + "/Data/scenario1.qel", &scenario, pipe, &cut));
        EXPECT_FALSE(cut);
        // The edit has to happen between reading and writing, and it must not keep pointers into
        // the pipe, which is given up at the end of this method.
        edit(*pipe);
        EXPECT_TRUE(
            Holvaren::Qel::Stream::ScenarioWriter::write(res() + "/Data/scenario1.qel", scenario, *pipe));
        pipe->release();
    }

private:
    // Declared as a member so that it exists before the constructor body asks res() for the target
    // path.
    TempFolder folder;
};

class ShippedDataTest : public ::testing::Test {
protected:
    // Both objects are shared by the whole process, so anything one test leaves in them would
    // still be there when the next one starts.
    void TearDown() override {
        stage::ReleasePool::instance().drain();
        stage::Files::instance().reset();
    }
};

TEST_F(ShippedDataTest, ShippedDataKeepsEveryRule) {
    // Checks the folder in the source tree directly, so a failure here lists faults of the data
    // itself and not of an edited copy.
    const std::vector<std::string> messages = DataCheck::run(kShippedRes);
    EXPECT_TRUE(messages.empty()) << messages.size() << " broken rule(s):\n" << listed(messages);
}

TEST_F(ShippedDataTest, CopyWithTheRecompiledSourceIsClean) {
    // The harness of the broken copies adds nothing of its own.
    BrokenCopy copy;
    // Edits that do nothing still send the files through parsing, writing and compiling. If this
    // produced messages, a case in the table below could pass or fail because of the rewriting and
    // not because of its fault.
    copy.compileScenario([](Json&) {});
    copy.editJson("Data/GameEvent.json", [](Json&) {});
    copy.editJson("Objects/Values.layout.json", [](Json&) {});
    const std::vector<std::string> messages = DataCheck::run(copy.res());
    EXPECT_TRUE(messages.empty()) << listed(messages);
}

TEST_F(ShippedDataTest, FolderNotNamedResIsRefused) {
    const std::vector<std::string> messages = DataCheck::run(QEL_SOURCE_DIR "/data");
    // The size is asserted first because the next line reads messages[0]. Exactly one message also
    // means that the refusal ends the check before any rule is tried on the folder.
    ASSERT_EQ(messages.size(), 1u) << listed(messages);
    EXPECT_NE(messages[0].find("not a data folder named res"), std::string::npos) << messages[0];
}

using Break = std::function<void(const BrokenCopy&)>;

// The edit is captured by value, since the Break runs long after this call has returned. Its
// result goes through the compiler, so a fault which the compiler rejects has to use writeScenario
// instead.
Break scenario(std::function<void(Json&)> edit) {
    return [edit](const BrokenCopy& copy) { copy.compileScenario(edit); };
}

// Captures file as a bare pointer, which must stay valid until the Break runs; string literals, as
// used in the table, do.
Break events(const char* file, std::function<void(Json&)> edit) {
    return [file, edit](const BrokenCopy& copy) { copy.editJson(std::string("Data/") + file, edit); };
}

// Hands the edit both the record with that ID and its document, because adding to the record needs
// the document's allocator.
Break event(const char* file, int id, std::function<void(Value&, Json&)> edit) {
    return events(file, [id, edit](Json& d) { edit(byId(d["root"], "ID", id), d); });
}

// When drop matches nothing the file is rewritten unchanged, and the case then fails for want of
// its message.
Break dropEvents(const char* file, std::function<bool(const Value&)> drop) {
    return events(file, [drop](Json& d) { eraseIf(d["root"], drop); });
}

// Replaces the comma-separated userData of the matching direct children of the root. An unknown
// name changes nothing and is not reported here; it shows up as a missing message in the table's
// test.
Break valueList(const char* name, const char* text) {
    return [name, text](const BrokenCopy& copy) {
        copy.editJson("Objects/Values.layout.json", [name, text](Json& d) {
            for (Value& node : d["root"]["children"].GetArray()) {
                if (node["name"] == name) {
                    // Passing the allocator makes rapidjson copy the text into the document.
                    node["userData"].SetString(text, d.GetAllocator());
                }
            }
        });
    };
}

// The first node of that name in the main screen's layout, depth first.
Value* layoutNode(Value& node, const char* name) {
    // The node is compared before its children, so a parent wins over a descendant of the same
    // name.
    if (node.HasMember("name") && node["name"] == name) {
        return &node;
    }
    if (node.HasMember("children")) {
        for (Value& child : node["children"].GetArray()) {
            if (Value* found = layoutNode(child, name)) {
                return found;
            }
        }
    }
    // Tells the recursion above to try the next sibling; at the outermost call it means that the
    // layout has no such node.
    return nullptr;
}

// The first node of that name in a layout file (relative to res/).
Break layout(const char* file, const char* name, std::function<void(Value&, Json&)> edit) {
    return [file, name, edit](const BrokenCopy& copy) {
        copy.editJson(file, [name, edit](Json& d) {
            Value* found = layoutNode(d["root"], name);
            // A misspelt name is reported here, at its cause. The return leaves only this lambda,
            // so editJson still writes the unchanged layout.
            ASSERT_NE(found, nullptr) << name;
            edit(*found, d);
        });
    };
}

Break mainLayout(const char* name, std::function<void(Value&, Json&)> edit) {
    return layout("Scene/MainScene.layout.json", name, edit);
}

// Removes the named child of the node.
std::function<void(Value&, Json&)> dropChild(const char* name) {
    return [name](Value& node, Json&) {
        // Looks at direct children only, unlike layoutNode. Each child has to carry a name,
        // because rapidjson asserts on a missing member.
        eraseIf(node["children"], [name](const Value& n) { return n["name"] == name; });
    };
}

// Replaces the complete id list of a button, so a case must spell out all 36 ids unless the length
// is the fault: "1,2,3,4" is reported as 4 ids.
Break menuIds(const char* button, const char* ids) {
    return mainLayout(button,
                      [ids](Value& node, Json& d) { node["userData"].SetString(ids, d.GetAllocator()); });
}

Value object(const char* json, Json& into) {
    Json parsed;
    parsed.Parse(json);
    // This is a deep copy into the target's allocator. The parsed document and its memory are gone
    // when the function returns, so its own values could not be handed out.
    return Value(parsed, into.GetAllocator());
}

// Inherits the behaviour of byId: an unknown id records a failure and gives the first officer.
Value& officer(Json& d, int id) {
    return byId(d["officers"], "humanID", id);
}

// A serving officer who neither rules nor masters a castle: changes to him break nothing else.
int plainOfficer(Json& d) {
    // Takes the first match in file order, so the id can change with the scenario data. Cases that
    // use it therefore expect just "officer " as the record, unless they set the id themselves, as
    // the one with 10005 does.
    for (const Value& o : d["officers"].GetArray()) {
        const int id = o["humanID"].GetInt();
        const bool ruler = std::any_of(d["nations"].Begin(), d["nations"].End(),
                                       [id](const Value& n) { return n["headID"].GetInt() == id; });
        const bool master = std::any_of(d["castles"].Begin(), d["castles"].End(),
                                        [id](const Value& c) { return c["castleMasterID"].GetInt() == id; });
        const bool head = std::any_of(d["factions"].Begin(), d["factions"].End(),
                                      [id](const Value& f) { return f["headHumanID"].GetInt() == id; });
        // A masterID of 0 marks a man without a lord, who would not do for cases about service.
        if (o["masterID"].GetInt() != 0 && !ruler && !master && !head) {
            return id;
        }
    }
    ADD_FAILURE() << "no plain officer";
    return 0;
}

TEST_F(ShippedDataTest, EachBrokenRuleIsReportedWithItsRecord) {
    struct Case {
        const char* rule;
        Break breakIt;
        const char* record; // the message starts with the record it is about
        const char* what;
    };
    // The number in a record is followed by " (" or ":", which keeps "castle 3 (" from matching a
    // message about castle 30. A fault may cause further messages, and these are allowed.
    const Case cases[] = {
        {"castle ids exactly 1 to 55",
         scenario([](Json& d) { byId(d["castles"], "castleID", 55)["castleID"] = 60; }),
         "castle 55:", "missing"},
        {"officer id among the vassal candidates",
         scenario([](Json& d) { officer(d, plainOfficer(d))["humanID"] = 10005; }), "officer 10005 (",
         "below 10000"},
        {"duplicate officer id",
         [](const BrokenCopy& copy) {
             copy.writeScenario([](DatabasePipe& pipe) {
                 // The twin takes over all of officer 2, id included, so adding it leaves two
                 // records with one id, which is the count the message gives.
                 auto* twin = new Holvaren::Qel::Human::Human();
                 *twin = *pipe.getHumanDatabase()->getHumanByID(2);
                 pipe.getHumanDatabase()->add(twin);
             });
         },
         "officer 2:", "id used by 2 records"},
        {"lord that is no nation", scenario([](Json& d) { officer(d, plainOfficer(d))["masterID"] = 77; }),
         "officer ", "masterID 77 names no nation"},
        {"item that is no item",
         scenario([](Json& d) { officer(d, plainOfficer(d))["items"].PushBack(999, d.GetAllocator()); }),
         "officer ", "item 999 names no item"},
        {"skill that is not in the skill file",
         scenario([](Json& d) { officer(d, plainOfficer(d))["skill"] = 999; }), "officer ",
         "skill 999 is not in the skill file"},
        {"castle of a country that does not exist",
         scenario([](Json& d) { byId(d["castles"], "castleID", 7)["countryID"] = 99; }), "castle 7 (",
         "countryID 99 names no country"},
        {"status above 100", scenario([](Json& d) { officer(d, plainOfficer(d))["power"] = 140; }),
         "officer ", "power 140 outside 0..100"},
        {"town facility the building dialog cannot show",
         scenario([](Json& d) { byId(d["castles"], "castleID", 3)["town2"] = 5; }), "castle 3 (",
         "town2 5 outside"},
        {"friendliness that reads back wrong", scenario([](Json& d) { d["relations"][0]["value"] = 120; }),
         "relation ", "value 120 outside 0..100"},
        {"alliance held in one direction only", scenario([](Json& d) {
             for (Value& r : d["relations"].GetArray()) {
                 // Each direction of a relation has its own record. Clearing the one from 8 to 2
                 // leaves the one from 2 to 8 without its counterpart.
                 if (r["nationID"] == 8 && r["nationID2"] == 2) {
                     r["diplomacyState"] = 0;
                 }
             }
         }),
         "relation ", "an alliance needs its record in the other direction"},
        {"starts dead", scenario([](Json& d) {
             // Tests the boundary: a death in the very year the scenario begins already counts as
             // dead at the start.
             officer(d, plainOfficer(d))["death"] = d["scenario"]["beginYear"].GetInt();
         }),
         "officer ", "starts dead"},
        {"serves a nation under the age of 16", scenario([](Json& d) {
             // Makes him 10 years old at the start, which is below the limit of 16, while his
             // masterID still names a lord.
             officer(d, plainOfficer(d))["born"] = d["scenario"]["beginYear"].GetInt() - 10;
         }),
         "officer ", "the loader makes him masterless"},
        {"ruler serves another nation", scenario([](Json& d) {
             // Only the nation's headID changes. The man's own record is left alone, so he goes on
             // serving nation 2 while nation 1 calls him its ruler.
             byId(d["nations"], "nationID", 1)["headID"] =
                 byId(d["nations"], "nationID", 2)["headID"].GetInt();
         }),
         "nation 1 (", "does not serve the nation"},
        {"ruler masters a castle", scenario([](Json& d) {
             const int ruler = byId(d["nations"], "nationID", 1)["headID"].GetInt();
             for (Value& c : d["castles"].GetArray()) {
                 // Picks the castle named in the ruler's own record, so the fault is that he
                 // masters a castle and not that he masters one he is absent from.
                 if (c["castleID"].GetInt() == officer(d, ruler)["castleID"].GetInt()) {
                     c["castleMasterID"] = ruler;
                 }
             }
         }),
         "nation 1 (", "masters a castle"},
        {"castle cut off from the roads", scenario([](Json& d) {
             eraseIf(d["roads"], [](const Value& r) {
                 // A road names its two castles in either order, so both ends are compared;
                 // otherwise castle 30 could keep a connection.
                 return r["castleID"].GetInt() == 30 || r["castleID2"].GetInt() == 30;
             });
         }),
         "castle 30 (", "not reachable by roads"},
        {"road dearer than any move", scenario([](Json& d) { d["roads"][0]["cost"] = 11; }), "road ",
         "cost 11 outside 0..10"},
        {"alliance across no border", scenario([](Json& d) {
             for (Value& r : d["relations"].GetArray()) {
                 // A diplomacyState of 1 is an alliance. The partner is replaced in the records
                 // from nation 2 only, so the opposite direction may be reported as well.
                 if (r["diplomacyState"] == 1 && r["nationID"] == 2) {
                     r["nationID2"] = 6; // Velmar lies far from Arventh
                 }
             }
         }),
         "relation ", "whose castles share no road"},
        {"two officers of one time with one name", scenario([](Json& d) {
             // The case needs officers 1 and 2 to be alive at the same time in the source. The
             // later of the two is the one reported.
             officer(d, 2)["firstName"].SetString(officer(d, 1)["firstName"].GetString(), d.GetAllocator());
         }),
         "officer 2 (", "their lives overlap"},
        {"search fight without a life guard",
         event("GameEvent.json", 1450, [](Value& e, Json&) { e["Happen"].Clear(); }), "event 1450 (",
         "needs HP_UPPER 300"},
        {"common fight at the officer's own level",
         event("GameEvent.json", 1451, [](Value& e, Json&) { e["HappenRate"] = 40; }), "event 1451 (",
         "HappenRate of at most 5"},
        {"fixed event missing",
         dropEvents("GameEventSystem.json", [](const Value& e) { return e["ID"] == 30053; }),
         "event 30053:", "fixed event missing"},
        {"opening event missing",
         dropEvents("GameEventStory.json", [](const Value& e) { return e["ID"] == 3; }),
         "event 3:", "fixed event missing"},
        {"event id defined twice",
         events("GameEventNation.json",
                [](Json& d) {
                    Json other;
                    other.Parse(readFile(kShippedRes + "/Data/GameEvent.json").c_str());
                    // Event 1100 stays in GameEvent.json and is added to a second file, so this
                    // shows that ids must be unique across files. It is deep-copied because other
                    // is destroyed when the edit ends.
                    d["root"].PushBack(Value(byId(other["root"], "ID", 1100), d.GetAllocator()),
                                       d.GetAllocator());
                }),
         "event 1100 (", "defined more than once"},
        {"misspelt event type", event("GameEvent.json", 1101, [](Value& e, Json&) { e["Type"] = "TRUN"; }),
         "event 1101 (", "is never shown"},
        {"event without pages", event("GameEvent.json", 1100, [](Value& e, Json&) { e["Message"].Clear(); }),
         "event 1100 (", "has no page"},
        {"date window over several years",
         event("GameEvent.json", 1101,
               [](Value& e, Json& d) {
                   // March 1352 to February 1354 crosses two year ends, at 1352/53 and 1353/54.
                   e["Happen"].PushBack(
                       object(R"({"BeginYear": 1352, "BeginMonth": 3, "EndYear": 1354, "EndMonth": 2})", d),
                       d.GetAllocator());
               }),
         "event 1101 (", "spans several years"},
        {"StayCastle",
         event("GameEvent.json", 1120,
               [](Value& e, Json& d) {
                   e["Happen"].PushBack(object(R"({"StayCastle": 4})", d), d.GetAllocator());
               }),
         "event 1120 (", "StayCastle"},
        {"DEATH on the player's castle",
         event("GameEvent.json", 1150,
               [](Value& e, Json& d) {
                   // Result is a list of groups and each group a list of actions, so [0] selects
                   // the first group and the new action joins those already in it.
                   e["Result"][0].PushBack(object(R"({"EffectType": "DEATH", "EffectRange": "CASTLE"})", d),
                                           d.GetAllocator());
               }),
         "event 1150 (", "DEATH on a range that can hold the player's officer"},
        {"life loss without a life condition",
         event("GameEvent.json", 1114, [](Value& e, Json&) { e["Happen"].Clear(); }), "event 1114 (",
         "needs the condition HP_UPPER"},
        {"placeholder without its parameter",
         event("GameEvent.json", 1160, [](Value& e, Json&) { e["Message"][0]["Value"] = "At ${castle2}."; }),
         "event 1160 (", "placeholder"},
        {"guardian order that asks for another post",
         event("GameEventSystem.json", 30150, [](Value& e, Json&) { e["Happen"][0]["Post"] = "NORMAL"; }),
         "event 30150 (", "never holds for the officers its caller offers it to"},
        {"no accepted offer that keeps the ranks",
         event("GameEventSystem.json", 30000, [](Value& e, Json&) { e["Result"].PopBack(); }),
         "achievement 12:", "leaves the officer NORMAL"},
        {"analysis money charged by the event as well",
         event("GameEventCommand.json", 50004,
               [](Value& e, Json& d) {
                   e["Result"][0].PushBack(object(R"({"EffectType": "MONEY", "Value": -30})", d), d.GetAllocator());
               }),
         "event 50004 (", "books its money itself"},
        {"skirmish level beyond the enemies' 8-bit values",
         event("GameEvent.json", 1450, [](Value& e, Json&) { e["Result"][0][0]["Value"] = 128; }), "event 1450 (",
         "BATTLE level 128 above 127"},
        {"search group with a battle and a vassal",
         event("GameEvent.json", 1450,
               [](Value& e, Json& d) {
                   // The first action of this group is the battle, as the skirmish level case
                   // above relies on, so the group now holds both kinds.
                   e["Result"][0].PushBack(object(R"({"EffectType": "JOIN_VASSAL"})", d), d.GetAllocator());
               }),
         "event 1450 (", "BATTLE or JOIN_VASSAL, not both"},
        {"rebellion with one group",
         event("GameEventCommand.json", 50007, [](Value& e, Json&) { e["Result"].PopBack(); }),
         "event 50007 (", "exactly two groups"},
        {"rebellion page naming the lord",
         event("GameEventCommand.json", 50007,
               [](Value& e, Json& d) {
                   e["Message"][1]["Value"].SetString("Against ${master}!", d.GetAllocator());
               }),
         "event 50007 (", "\"${master}\" names nobody then"},
        {"rebellion page naming a minister",
         event("GameEventCommand.json", 50007,
               [](Value& e, Json& d) {
                   // Puts the placeholder into Name, where the case before uses Value, so both
                   // fields of a page have to be checked.
                   e["Message"][0]["Name"].SetString("${mil_minister}", d.GetAllocator());
               }),
         "event 50007 (", "\"${mil_minister}\" names nobody then"},
        {"command cost on a choice",
         event("GameEventCommand.json", 50012,
               [](Value& e, Json& d) {
                   // AddMember does not replace a member of the same name, so the case relies on
                   // this action having no SelectType yet. The two literals are stored by
                   // reference, which is fine because they live as long as the program.
                   e["Result"][0][0].AddMember("SelectType", "SELECT2", d.GetAllocator());
               }),
         "event 50012 (", "its costs are NORMAL actions"},
        {"command with a choice",
         event(
             "GameEventCommand.json", 50012,
             [](Value& e, Json& d) {
                 e["Message"].PushBack(
                     object(
                         R"({"Type": "MESSAGE_WITH_SELECTABLE", "Value": "Sure?", "Face": -1, "Selector": ["Yes", "No"]})",
                         d),
                     d.GetAllocator());
             }),
         "event 50012 (", "no choice pages"},
        {"search event with a choice that is never asked",
         event(
             "GameEvent.json", 1400,
             [](Value& e, Json& d) {
                 // Adds just the question; Result gets no actions that depend on the answer.
                 e["Message"].PushBack(
                     object(
                         R"({"Type": "MESSAGE_WITH_SELECTABLE", "Value": "Go on?", "Face": -1, "Selector": ["Yes", "No"]})",
                         d),
                     d.GetAllocator());
             }),
         "event 1400 (", "a choice page offers nothing"},
        {"skirmish reward whose item is not the last action",
         event("GameEventSystem.json", 20100,
               [](Value& e, Json& d) {
                   // PushBack appends, so the luck action lands behind the item action, which then
                   // is no longer the last one.
                   e["Result"][0].PushBack(object(R"({"EffectType": "LUCK", "Value": 1})", d),
                                           d.GetAllocator());
               }),
         "event 20100 (", "the item action must be the last action"},
        {"ruler's death message with an action that never runs",
         event("GameEventSystem.json", 30053,
               [](Value& e, Json& d) {
                   e["Result"][0].PushBack(object(R"({"EffectType": "LUCK", "Value": 5})", d),
                                           d.GetAllocator());
               }),
         "event 30053 (", "never applied"},
        {"guardian order cleared on failure",
         event("GameEvent.json", 1310,
               [](Value& e, Json& d) {
                   // The groups are told apart by position: index 1 is the failure group here.
                   e["Result"][1].PushBack(object(R"({"EffectType": "END_MISSION"})", d), d.GetAllocator());
               }),
         "event 1310 (", "END_MISSION in the failure group"},
        {"no robber search that can always happen",
         dropEvents("GameEvent.json",
                    [](const Value& e) {
                        // An empty Happen list means that nothing limits the event. Robber
                        // searches with conditions stay in the file, so the kind still exists but
                        // none of it is certain to be available.
                        return e.HasMember("SubType") && e["SubType"] == "ROBBER_SEARCH" &&
                               e["Happen"].Empty();
                    }),
         "search ROBBER_SEARCH:", "can always happen"},
        {"event background without its picture",
         event("GameEvent.json", 1101, [](Value& e, Json&) { e["Message"][0]["Back"] = 9; }),
         "event 1101:", "background 9 has no EventBg9"},
        {"tutorial without pages",
         [](const BrokenCopy& copy) {
             copy.editJson("Objects/34_Tutorial.layout.json", [](Json& d) {
                 for (Value& view : d["root"]["children"][0]["children"][0]["children"].GetArray()) {
                     if (view["name"] == "Tutorial7") {
                         // Empties the page view but keeps it, so the view is still found by name
                         // and its lack of pages is what gets reported.
                         view["children"].Clear();
                     }
                 }
             });
         },
         "tutorial 7:", "no page view with pages"},
        {"map without a castle's button",
         [](const BrokenCopy& copy) {
             copy.editJson("Scene/MainScene.layout.json", [](Json& d) {
                 Value& scroll = d["root"]["children"][0]["children"][0];
                 eraseIf(scroll["children"], [](const Value& n) { return n["name"] == "Castle55"; });
             });
         },
         "castle 55:", "no map button Castle55"},
        {"value list shorter than its enumeration", valueList("HumanPost", "a,b,c"),
         "value sheet \"HumanPost\":", "3 entries, needs 9"},
        {"share text with the wrong placeholders", valueList("TweetDescription", "%s %d"),
         "value sheet \"TweetDescription\":", "placeholders"},
        {"too few names for the vassal candidates", valueList("VassalMaleName", "Arn,Bo"),
         "value sheet \"VassalMaleName\":", "2 entries, needs 20"},
        {"by-post menu list too short", menuIds("MenuButton1", "1,2,3,4"),
         "menu button \"MenuButton1\":", "4 ids, needs 36"},
        {"a guardian's castle command offered to a commander",
         menuIds("MenuButton4", "25,4,0,0,25,4,0,0,12,9,17,20,18,15,22,9,19,11,22,21,10,15,23,20,11,19,23,20,"
                                "13,16,23,20,14,16,24,20"),
         "sub-menu id 9:", "offered to post 3"},
        {"the rebellion offered to the ruler",
         menuIds("MenuButton3",
                 "5,6,8,25,5,6,8,7,5,8,7,25,5,8,7,25,5,8,7,25,5,8,7,25,5,8,7,25,5,8,7,25,5,6,8,7"),
         "sub-menu id 7:", "offered to the ruler"},
        {"a sub-menu button short of a command",
         mainLayout("SubMenuButton2", [](Value& node, Json&) { node["children"][0]["children"].PopBack(); }),
         "Main/SubMenu/SubMenuButton2/Panel:", "25 buttons, needs 26"},
        {"a store short of a tier", layout("Objects/30_Purchase.layout.json", "Background", dropChild("Button12")),
         "store res/Scene/TitleScene.csb Panel/Purchase:", "\"Button12\" missing"},
        {"a tier titled after another product",
         layout("Objects/30_Purchase.layout.json", "Button3",
                [](Value& node, Json& d) { node["title"].SetString("300", d.GetAllocator()); }),
         "store res/Scene/MainScene.csb Purchase:", "\"Button3\" titled \"300\", sells \"250\""},
        {"a thirteenth tier",
         layout("Objects/30_Purchase.layout.json", "Background",
                [](Value& node, Json& d) {
                    // This layout serves the stores of both the title and the main scene, so one
                    // edit can be reported for each; the expected record picks one of them.
                    node["children"].PushBack(object(R"({"kind": "button", "name": "Button13", "title": "20000"})", d),
                                              d.GetAllocator());
                }),
         "store res/Scene/TitleScene.csb Panel/Purchase:", "\"Button13\" is no tier"},
        {"the bought mark shown before a purchase",
         layout("Objects/30_Purchase.layout.json", "BuyText", [](Value& node, Json&) { node["visible"] = true; }),
         "store res/Scene/MainScene.csb Purchase:", "\"BuyText\" shown"},
        {"the main screen's store on another layout",
         mainLayout("Purchase",
                    [](Value& node, Json& d) { node["file"].SetString("res/Objects/35_Info.csb", d.GetAllocator()); }),
         "store res/Scene/MainScene.csb Purchase:", "\"Payment\" missing"},
        {"a store dialog without its closing clip",
         [](const BrokenCopy& copy) {
             copy.editJson("Objects/30_Purchase.layout.json", [](Json& d) { d["timeline"]["clips"].RemoveMember("out"); });
         },
         "res/Objects/30_Purchase.csb:", "no timeline clip \"out\""},
        {"a ranking without its share button", layout("Scene/RankingScene.layout.json", "Panel", dropChild("TweetButton")),
         "res/Scene/RankingScene.csb:", "\"TweetButton\" missing"},
        {"a ranking whose list is a plain panel",
         layout("Scene/RankingScene.layout.json", "ListView",
                [](Value& node, Json& d) { node["kind"].SetString("panel", d.GetAllocator()); }),
         "res/Scene/RankingScene.csb:", "\"ListView\" is no list view"},
        {"a ranking without its message box", layout("Scene/RankingScene.layout.json", "Panel", dropChild("MessageBox")),
         "res/Scene/RankingScene.csb:", "\"MessageBox/YesButton\" missing"},
        {"a ranking row without its score",
         layout("Objects/RankingPlateLayer.layout.json", "Panel", dropChild("ScoreText")),
         "res/Objects/RankingPlateLayer.csb:", "\"ScoreText\" missing"},
        {"skill that lessens a loss by more than all of it",
         events("Skill.json", [](Json& d) { byId(d["root"], "ID", 3)["Value"] = 150; }), "skill 3 (",
         "Value 150 outside 0..100"},
        {"skill whose promise no rule keeps",
         events("Skill.json", [](Json& d) { byId(d["root"], "ID", 1)["Target"] = "DURABILITY_SAVE"; }),
         "skill 1 (", "no rule applies"},
        {"no vassal skill",
         events("Skill.json",
                [](Json& d) {
                    for (Value& s : d["root"].GetArray()) {
                        // No skill of another type may remain, hence the loop over all of them.
                        // The fault belongs to no single skill, so the message starts with
                        // "skills:".
                        s["Type"] = "NORMAL";
                    }
                }),
         "skills:", "no skill of Type \"VASSAL\""},
    };
    for (const Case& c : cases) {
        // Adds the rule's name to failures raised further down, including those inside the edits,
        // which otherwise would not tell the case they belong to.
        SCOPED_TRACE(c.rule);
        // A new copy for each case keeps the faults apart, so a message cannot stem from an
        // earlier case.
        BrokenCopy copy;
        // A failed ASSERT within the edit does not end this loop. The check then runs on the
        // unbroken data, and the missing message is reported as a second failure.
        c.breakIt(copy);
        const std::vector<std::string> messages = DataCheck::run(copy.res());
        const bool named = std::any_of(messages.begin(), messages.end(), [&c](const std::string& m) {
            // rfind with position 0 can match only at the start of the message, so the record has
            // to come first, while the text of the rule may stand anywhere.
            return m.rfind(c.record, 0) == 0 && m.find(c.what) != std::string::npos;
        });
        // An expectation and not an assertion, so the remaining cases still run after one has
        // failed.
        EXPECT_TRUE(named) << "expected \"" << c.record << " ... " << c.what << "\", got:\n"
                           << listed(messages);
        // Drained after each case instead of once in TearDown, so that what the checks leave in
        // the pool does not pile up over the whole table.
        stage::ReleasePool::instance().drain();
    }
}

} // namespace
