/*
 * Checks that the shipped main layout and the help file agree in both directions, topic by topic.
 * The test reads both files whole, hands their text to one checking function that returns a list
 * of problems, and expects that list to be empty. It then runs the same function over a
 * deliberately faulty help text, so that a checker that finds nothing cannot pass.
 */
#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <rapidjson/document.h>

namespace {

// A file that cannot be opened gives an empty string here; the parser rejects that later, so it
// surfaces as the "unreadable" problem.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The result points into the parsed document and is valid only while that document lives. Null
// stands both for a missing "children" array and for no match.
const rapidjson::Value* childNamed(const rapidjson::Value& node, const char* name) {
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray()) {
        return nullptr;
    }
    for (const auto& child : children->value.GetArray()) {
        auto found = child.FindMember("name");
        if (found != child.MemberEnd() && found->value.IsString() &&
            std::string(found->value.GetString()) == name) {
            return &child;
        }
    }
    return nullptr;
}

// What the help dialog needs of the main layout's help tree and the help file: a non-empty text for every
// topic button, and a button for every text.
std::vector<std::string> helpProblems(const std::string& mainLayout, const std::string& helpFile) {
    std::vector<std::string> problems;
    rapidjson::Document layout;
    layout.Parse(mainLayout.c_str());
    rapidjson::Document help;
    help.Parse(helpFile.c_str());
    if (layout.HasParseError() || help.HasParseError() || !help.IsObject() || !help.HasMember("root") ||
        !help["root"].IsObject()) {
        return {"unreadable layout or help file"};
    }
    const rapidjson::Value* node = &layout["root"];
    for (const char* step : {"Help", "Panel", "Background", "ListView"}) {
        // Once a step is missing, node stays null through the remaining steps, so the one check
        // after the loop covers a gap at any depth.
        node = node != nullptr ? childNamed(*node, step) : nullptr;
    }
    if (node == nullptr || !node->HasMember("children")) {
        return {"no topic list at Help/Panel/Background/ListView"};
    }
    std::set<std::string> buttons;
    for (const auto& item : (*node)["children"].GetArray()) {
        const std::string name = item["name"].GetString();
        buttons.insert(name);
        auto text = help["root"].FindMember(name.c_str());
        // The end check has to come first, because the iterator has no value to read when the
        // topic is absent.
        if (text == help["root"].MemberEnd() || !text->value.IsString() ||
            text->value.GetStringLength() == 0) {
            problems.push_back("topic " + name + ": no text");
        }
    }
    for (const auto& member : help["root"].GetObject()) {
        if (buttons.count(member.name.GetString()) == 0) {
            problems.push_back(std::string("text ") + member.name.GetString() + ": no topic button");
        }
    }
    return problems;
}

TEST(HelpData, EveryTopicButtonHasItsTextAndEveryTextItsButton) {
    const std::string layout = readFile(QEL_SOURCE_DIR "/res/Scene/MainScene.layout.json");
    const std::string help = readFile(QEL_SOURCE_DIR "/res/Data/Help.json");
    EXPECT_EQ(helpProblems(layout, help), std::vector<std::string>{});

    // The text covers an empty string, a number and a missing entry ("War"), plus one text without
    // a button. The test looks for these four problems one by one, so further topics in the layout
    // may add their own.
    const std::string broken = R"({"root": {"Life": "", "Turns": 4, "Cooking": "Stew."}})";
    const std::vector<std::string> found = helpProblems(layout, broken);
    for (const char* expected : {"topic Life: no text", "topic Turns: no text", "topic War: no text",
                                 "text Cooking: no topic button"}) {
        EXPECT_NE(std::find(found.begin(), found.end(), expected), found.end()) << expected;
    }
}

} // namespace
