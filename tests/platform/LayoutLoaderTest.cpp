/*
 * Takes layouts from JSON to node trees and timelines, and checks both what the loader builds and
 * what it tolerates. The JSON comes from the fixture folder, from files written to a temporary
 * root, or from files set in memory. One file can be asked about in four ways: loadTree builds
 * nodes, loadTimeline gives the animation, checkFormat lists faults, and childUserData answers for
 * a single child. Faulty parts are dropped while the rest still loads, and checkFormat is where
 * they are named. A loaded tree belongs to the release pool unless the fixture's keep() attaches
 * it to a node the test holds.
 */
#include "stage/layout/LayoutLoader.h"
#include "ServicesTestSupport.h"

#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"
#include "stage/scene/Picture.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"
#include "stage/system/Log.h"
#include "stage/widgets/ImageBox.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Pager.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/PercentSlider.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/PushButton.h"
#include "stage/widgets/ScrollBox.h"
#include "stage/widgets/TextInput.h"
#include "stage/widgets/TextLabel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <string>
#include <vector>

namespace {

using namespace stage;

// Goes down one direct child for each name, so {"First", "Panel", "Text"} is three levels. Once a
// name is not found the result stays null to the end, and an empty list gives back the starting
// node.
Node* at(Node* node, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        node = node == nullptr ? nullptr : node->child(name);
    }
    return node;
}

// Null means either that the path was not found or that the node there is of another type, so one
// ASSERT on the result covers both.
template <class T>
T* as(Node* root, const std::vector<std::string>& names) {
    return dynamic_cast<T*>(at(root, names));
}

// Gives each test an empty loader cache, an empty log and the fixture folder as data root. Tests
// that write their own files point the data root elsewhere after SetUp.
class LayoutLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Files::instance().reset();
        Files::instance().setDataRoot(QEL_TESTS_DIR "/platform/fixtures/layouts");
        Files::instance().addSearchPath("res");
        LayoutLoader::instance().reset();
        Log::instance().clear();
    }
    void TearDown() override {
        // Lets go of the holder, and of the trees attached to it, before the pool is drained, so
        // that the drain finds nothing still held by the test.
        kept.clear();
        ReleasePool::instance().drain(); // what the end of a frame would free
        LayoutLoader::instance().reset();
        Files::instance().reset();
    }
    // Keeps loaded trees alive for the test: the pool would free them at the end of the next frame.
    Node* keep(Node* node) {
        // Null passes straight through, so a test can wrap the load in keep() and assert on the
        // result afterwards.
        if (node != nullptr) {
            holder->attach(node);
        }
        return node;
    }
    // Must stay declared above holder: members are initialised in that order, and holder's
    // initialiser already pushes into this vector.
    RetainVector<Node> kept;
    // A plain pointer that owns nothing; the reference in kept is what keeps the node alive until
    // TearDown.
    Node* holder = [this] {
        Node* node = Node::create();
        kept.pushBack(node);
        return node;
    }();
};

TEST_F(LayoutLoaderTest, MapsCsbNamesToLayoutFiles) {
    // Only a final ".csb" with something in front of it is replaced. "res/x.csb.bak" has it in the
    // middle and ".csb" is nothing but the suffix, so both stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"res/Objects/27_MessageBox.csb", "res/Objects/27_MessageBox.layout.json"},
        {"res/Objects/Values.layout.json", "res/Objects/Values.layout.json"},
        {"plain.json", "plain.json"},
        {"res/x.csb.bak", "res/x.csb.bak"},
        {".csb", ".csb"},
    };
    for (const auto& [given, read] : cases) {
        EXPECT_EQ(LayoutLoader::fileNameFor(given), read) << given;
    }
}

TEST_F(LayoutLoaderTest, BuildsEveryKindWithItsFields) {
    Node* root = keep(LayoutLoader::instance().loadTree("res/Scene/Screen.csb"));
    ASSERT_NE(root, nullptr);
    auto* panel = dynamic_cast<Panel*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getName(), "Panel");
    EXPECT_TRUE(panel->isTouchEnabled());
    EXPECT_EQ(panel->getContentSize().width, 1080);
    EXPECT_EQ(panel->childCount(), 10);

    auto* button = as<PushButton>(root, {"First", "OKButton"});
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitle(), "OK");
    EXPECT_TRUE(button->isTouchEnabled()); // buttons take touches unless told otherwise
    EXPECT_EQ(button->getPosition().x, 540);
    auto* label = as<TextLabel>(root, {"First", "Panel", "Text"});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getText(), "Hello");
    EXPECT_FALSE(label->isTouchEnabled());
    EXPECT_FALSE(root->hasUserData());

    auto* input = as<TextInput>(root, {"Name"});
    ASSERT_NE(input, nullptr);
    // The placeholder is kept apart from the text, so an untouched input reads as empty and not as
    // "Your name".
    EXPECT_EQ(input->getText(), "");
    EXPECT_EQ(input->getPlaceholder(), "Your name");
    EXPECT_EQ(as<PercentSlider>(root, {"Tax"})->getPercent(), 30);
    // A progress bar keeps the fraction of its percent, whereas the slider above is compared as a
    // whole number.
    EXPECT_FLOAT_EQ(as<ProgressBar>(root, {"Life"})->getPercent(), 42.5f);

    auto* list = as<ListBox>(root, {"List"});
    ASSERT_NE(list, nullptr);
    // Asserted because the next line takes the item at index 1.
    ASSERT_EQ(list->items().size(), 2u);
    EXPECT_NE(dynamic_cast<PushButton*>(list->items().at(1)), nullptr);

    auto* pager = as<Pager>(root, {"Pages"});
    ASSERT_NE(pager, nullptr);
    EXPECT_EQ(pager->pageCount(), 2);
    EXPECT_EQ(pager->currentPage(), 1);

    auto* scroll = as<ScrollBox>(root, {"Map"});
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerSize().width, 3000);
    // Content of a scroll box is found by name directly on the box, with no inner container to
    // name in the path.
    ASSERT_NE(as<PushButton>(root, {"Map", "Castle0"}), nullptr);
    EXPECT_EQ(as<PushButton>(root, {"Map", "Castle0"})->getPosition().y, 340);

    auto* face = as<ImageBox>(root, {"Face"});
    ASSERT_NE(face, nullptr);
    EXPECT_TRUE(face->isFlippedX());
    EXPECT_FALSE(face->isEnabled());
    auto* digits = as<Picture>(root, {"Digits"});
    ASSERT_NE(digits, nullptr);
    EXPECT_FLOAT_EQ(digits->getScale(), 1.5f);
    // The fixture names art it does not supply: those are the only lines, one per picture.
    EXPECT_EQ(Log::instance().debugLines(),
              (std::vector<std::string>{"Files: not found: res/Images/face.png",
                                        "Files: not found: res/Images/digits.png"}));
}

TEST_F(LayoutLoaderTest, IncludeTakesTheFilesRootWithTheEntrysFieldsOnTop) {
    // First and Second in this screen are two entries that include the same file, which makes it
    // possible to see what is shared and what belongs to one entry.
    Node* root = keep(LayoutLoader::instance().loadTree("res/Scene/Screen.csb"));
    ASSERT_NE(root, nullptr);
    Node* first = root->child("First");
    Node* second = root->child("Second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(root->child("Box"), nullptr); // renamed by the entry
    EXPECT_EQ(first->getPosition().x, 10);
    EXPECT_EQ(first->getPosition().y, 20);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->getUserData(), "box,of,things"); // kept from the included root
    // Hidden here while First is visible: an entry's fields change only its own copy.
    EXPECT_FALSE(second->isVisible());
    EXPECT_EQ(second->getOpacity(), 90);
    // Children given by the entry come after those of the included root, so "Extra" is the last of
    // three, at index 2.
    EXPECT_EQ(second->childCount(), 3);
    EXPECT_NE(dynamic_cast<TextLabel*>(second->childAt(2)), nullptr);
    EXPECT_EQ(second->childAt(2)->getName(), "Extra");

    // Two instances of one file are independent trees.
    as<TextLabel>(first, {"Panel", "Text"})->setText("changed");
    EXPECT_EQ(as<TextLabel>(second, {"Panel", "Text"})->getText(), "Hello");
    // Loading once more after the change above shows that editing a built node does not reach what
    // the loader keeps for the next build.
    Node* again = keep(LayoutLoader::instance().loadTree("res/Scene/Screen.csb"));
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, root);
    EXPECT_EQ(as<TextLabel>(again, {"First", "Panel", "Text"})->getText(), "Hello");
}

TEST_F(LayoutLoaderTest, MissingOrMalformedFileGivesNullAndADebugLine) {
    // Three ways to fail: a relative name that is not there, a file that is there but cannot be
    // used, and an absolute path that leads nowhere.
    for (const char* path :
         {"res/Objects/NoSuchFile.csb", "res/Objects/Broken.csb", "/no/such/dir/Gone.csb"}) {
        Log::instance().clear();
        EXPECT_EQ(LayoutLoader::instance().loadTree(path), nullptr) << path;
        // The log must hold the name as the caller gave it, ending in ".csb", and not just the
        // layout file it was mapped to.
        EXPECT_TRUE(Log::instance().contains(path)) << path;
        // Cleared between the calls, so the timeline load has to write a line of its own.
        Log::instance().clear();
        EXPECT_EQ(LayoutLoader::instance().loadTimeline(path), nullptr) << path;
        EXPECT_TRUE(Log::instance().contains(path)) << path;
        EXPECT_FALSE(LayoutLoader::instance().checkFormat(path).empty()) << path;
    }
}

TEST_F(LayoutLoaderTest, IncludeCycleIsCutAndTheRestLoads) {
    Node* root = keep(LayoutLoader::instance().loadTree("res/Objects/Cycle.csb"));
    ASSERT_NE(root, nullptr);
    // The entry that would include the file again yields no node at all, so only "Before" is
    // counted.
    EXPECT_EQ(root->childCount(), 1);
    EXPECT_NE(root->child("Before"), nullptr);
    EXPECT_TRUE(Log::instance().contains("include cycle"));
}

TEST_F(LayoutLoaderTest, DeepNestingIsCutInsteadOfExhaustingTheStack) {
    stage::test::TempDir data;
    std::string deep = "{\"layout\": 1, \"root\": ";
    const int levels = 100000;
    // Each level opens an object and its child array, 200000 brackets in all; the second loop
    // closes them in matching pairs. A reader recursing once for each bracket could run out of
    // stack.
    for (int i = 0; i < levels; ++i) {
        deep += "{\"kind\": \"node\", \"children\": [";
    }
    for (int i = 0; i < levels; ++i) {
        deep += "]}";
    }
    deep += "}";
    std::FILE* file = std::fopen(data.file("Deep.layout.json").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(deep.data(), 1, deep.size(), file);
    std::fclose(file);
    Files::instance().setDataRoot(data.path());

    Node* root = keep(LayoutLoader::instance().loadTree("Deep.csb"));
    // The outer levels are still built; only what lies below the depth limit is left out.
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(Log::instance().contains("nested too deep"));
    const auto problems = LayoutLoader::instance().checkFormat("Deep.csb");
    // The cut is listed once, where it happens, and not again for the levels beneath it.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("nested too deep"), std::string::npos);
}

TEST_F(LayoutLoaderTest, ToleratesFaultsThatTheFormatCheckLists) {
    Node* root = keep(LayoutLoader::instance().loadTree("res/Objects/Odd.csb"));
    ASSERT_NE(root, nullptr);
    auto* label = as<TextLabel>(root, {"Label"});
    ASSERT_NE(label, nullptr);
    // The file gives this text a value that is not a string. It is ignored, and the label keeps
    // its empty default.
    EXPECT_EQ(label->getText(), "");
    auto* good = as<PushButton>(root, {"Good"});
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->getTitle(), "still here");
    // The opacity given in the file is refused, so the node stays fully opaque.
    EXPECT_EQ(good->getOpacity(), 255);
    // A kind the loader does not know and an include it cannot read both leave no node behind, not
    // even an empty one.
    EXPECT_EQ(root->child("Unknown"), nullptr);
    EXPECT_EQ(root->child("Gone"), nullptr);
    // The list's only entry is a plain node, which a list does not take, so it ends up empty and
    // still usable.
    EXPECT_TRUE(as<ListBox>(root, {"List"})->items().empty());
    EXPECT_FALSE(Log::instance().debugLines().empty());

    const std::vector<std::string> problems = LayoutLoader::instance().checkFormat("res/Objects/Odd.csb");
    // A place is written as the index in the file followed by the name in brackets. Entries that
    // are not built still count: "Good" is 2 although "Unknown" before it gives no node.
    const char* expected[] = {
        "unknown field \"comment\"",
        "root(Odd): \"touch\" does not apply to a node",
        "root(Odd)/0(Label): \"text\" must be a string",
        "root(Odd)/0(Label): unknown field \"titel\" for a text",
        "root(Odd)/0(Label): \"pos\" must be [x, y]",
        "root(Odd)/1(Unknown): unknown kind \"sprite\"",
        "root(Odd)/2(Good): \"opacity\" must be an integer 0 to 255",
        "root(Odd)/3(Gone): cannot include \"res/Objects/NoSuchFile.csb\": not found",
        "root(Odd)/4(List)/0(NotAWidget): a list holds widgets only, not a node",
        "timeline/clips/in: must be [start, end]",
        "timeline/tracks/0: unknown prop \"colour\"",
    };
    // Joined into one text so that each fragment can match part of a line, in any order.
    std::string all;
    for (const std::string& line : problems) {
        all += line + "\n";
    }
    for (const char* fragment : expected) {
        EXPECT_NE(all.find(fragment), std::string::npos) << "missing: " << fragment << "\nin:\n" << all;
    }
    // The fragments alone would let extra complaints pass; the equal count makes a problem outside
    // the list fail the test too.
    EXPECT_EQ(problems.size(), std::size(expected)) << all;
}

TEST_F(LayoutLoaderTest, SoundFilesPassTheFormatCheck) {
    for (const char* path : {"res/Scene/Screen.csb", "res/Objects/Box.csb"}) {
        // Comparing with an empty list, instead of asking empty(), makes a failure print the
        // problems found.
        EXPECT_EQ(LayoutLoader::instance().checkFormat(path), std::vector<std::string>{}) << path;
    }
}

// The example of the format's description is a sound file that builds what it shows.
TEST_F(LayoutLoaderTest, TheDocumentedExampleLoads) {
    // The description is input to this test, so editing its first JSON example changes what is
    // checked here.
    auto doc = Files::instance().readText(QEL_SOURCE_DIR "/platform/include/stage/layout/LayoutFormat.md");
    ASSERT_TRUE(doc.has_value());
    const std::string open = "```json\n";
    const size_t begin = doc->find(open);
    ASSERT_NE(begin, std::string::npos);
    // The search starts behind the opening fence. It includes the line break before the closing
    // fence, which therefore stays out of the example.
    const size_t end = doc->find("\n```", begin + open.size());
    ASSERT_NE(end, std::string::npos);
    const std::string example = doc->substr(begin + open.size(), end - begin - open.size());

    stage::test::TempDir data;
    const std::string path = data.file("res/Objects/Sample.layout.json");
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fwrite(example.data(), 1, example.size(), file);
    std::fclose(file);
    // Replaces the fixture root, so the sample is looked up in the temporary folder.
    Files::instance().setDataRoot(data.path());
    Files::instance().addSearchPath(QEL_SOURCE_DIR); // the shipped files it includes

    EXPECT_EQ(LayoutLoader::instance().checkFormat("res/Objects/Sample.csb"), std::vector<std::string>{});
    Node* root = keep(LayoutLoader::instance().loadTree("res/Objects/Sample.csb"));
    ASSERT_NE(root, nullptr);
    ASSERT_NE(as<PushButton>(root, {"OKButton"}), nullptr);
    EXPECT_EQ(as<PushButton>(root, {"OKButton"})->getTitle(), "OK");
    // User data is handed over as written; the loader fills nothing in for %d.
    EXPECT_EQ(at(root, {"AgeText"})->getUserData(), "Age %d");
    EXPECT_NE(at(root, {"Face"}), nullptr);
    EXPECT_NE(as<ListBox>(root, {"List"}), nullptr);
    Timeline* timeline = LayoutLoader::instance().loadTimeline("res/Objects/Sample.csb");
    ASSERT_NE(timeline, nullptr);
    EXPECT_TRUE(timeline->hasClip("in"));
    EXPECT_TRUE(timeline->hasClip("out"));
}

TEST_F(LayoutLoaderTest, TimelineOfAFileWithoutOneIsEmpty) {
    Timeline* box = LayoutLoader::instance().loadTimeline("res/Objects/Box.csb");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->hasClip("in"));
    EXPECT_EQ(box->data().length, 24);
    Timeline* none = LayoutLoader::instance().loadTimeline("res/Scene/Screen.csb");
    // A file that loads but has no timeline gives an empty object and not null, unlike a file that
    // cannot be read. Callers can then play clips without a check of their own.
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->hasClip("in"));
    // Playing a clip that does not exist is ignored and leaves the timeline stopped.
    none->playClip("in", false);
    EXPECT_FALSE(none->isPlaying());
}

} // namespace

namespace {

using namespace stage;

// Numbers that JSON holds but the layer cannot: beyond float range, or frames beyond any play head.
TEST_F(LayoutLoaderTest, NumbersOutOfRangeAreRefusedNotCarriedIn) {
    stage::test::TempDir data;
    // All of these are finite as doubles. As floats, 1e39 and -1e300 are beyond the largest value
    // of about 3.4e38, and 1e-300 would become zero. Frame 1e30 does not fit an integer.
    const std::string layout = R"({"layout": 1,
        "root": {"kind": "node", "name": "Root", "pos": [1e39, 0], "scale": -1e300},
        "timeline": {"fps": 1e-300, "tracks": [
            {"prop": "x", "keys": [[0, 0], [1e30, 5]]},
            {"prop": "y", "keys": [[0, 0], [20, 1e39]]},
            {"prop": "opacity", "keys": [[0, 0], [10, 255]]}]}})";
    std::FILE* file = std::fopen(data.file("Huge.layout.json").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs(layout.c_str(), file);
    std::fclose(file);
    Files::instance().setDataRoot(data.path());

    const std::vector<std::string> problems = LayoutLoader::instance().checkFormat("Huge.csb");
    std::string all;
    for (const std::string& line : problems) {
        all += line + "\n";
    }
    for (const char* fragment :
         {"\"pos\" must be", "\"scale\" must be", "\"fps\" must be", "a key must be"}) {
        EXPECT_NE(all.find(fragment), std::string::npos) << "missing: " << fragment << "\nin:\n" << all;
    }
    Node* root = keep(LayoutLoader::instance().loadTree("Huge.csb"));
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getPosition(), (Vec2{0, 0}));
    // A refused field leaves the node's default, here a scale of 1, instead of an infinite value
    // or a node that is not built.
    EXPECT_FLOAT_EQ(root->getScale(), 1.0f);
    Timeline* timeline = LayoutLoader::instance().loadTimeline("Huge.csb");
    ASSERT_NE(timeline, nullptr);
    // A refused rate falls back to 60 frames a second; a rate that had become zero would give
    // frames no length in time.
    EXPECT_EQ(timeline->data().fps, 60.0f);
    // The length is the last frame among the keys that were kept. The x key at 1e30 is refused for
    // its frame and the y key at 20 for its value, which leaves opacity's key at 10.
    EXPECT_EQ(timeline->data().length, 10); // from the keys kept
}

} // namespace

namespace {

using namespace stage;

// What the root's child of that name holds in a freshly built tree ("" when none).
std::string userDataInTree(const std::string& path, const std::string& name) {
    // The tree is not passed to keep(): the release pool holds it until TearDown, and the caller
    // gets a string of its own.
    const Node* root = LayoutLoader::instance().loadTree(path);
    const Node* child = root != nullptr ? root->child(name) : nullptr;
    // No file, no such child and a child without user data all give "", and childUserData must
    // answer the same for each.
    return child != nullptr ? child->getUserData() : std::string();
}

// The answer kept for a sheet must be the tree's own after every change a run can make: the file served
// anew (with and without a reset of the cache), an included file changed or gone.
TEST_F(LayoutLoaderTest, ChildUserDataAnswersAsTheBuiltTreeAfterEveryChange) {
    Files& files = Files::instance();
    const std::string sheet = "res/Values.csb";
    // Puts a new sheet in place of the old one, with the children passed as raw JSON. The loader
    // is not told, so each step decides whether its cache is reset as well.
    const auto serve = [&](const std::string& children) {
        files.setMemoryFile("res/Values.layout.json",
                            R"({"layout": 1, "root": {"kind": "node", "name": "Values", "children": [)" +
                                children + "]}}");
    };
    const auto part = [&](const std::string& userData) {
        files.setMemoryFile("res/Part.layout.json",
                            R"({"layout": 1, "root": {"kind": "node", "name": "Part", "userData": ")" +
                                userData + R"("}})");
    };
    // Covers a plain child, two children of one name, and one without user data.
    const std::string plain = R"({"kind": "node", "name": "A", "userData": "a1,a2"},
        {"kind": "node", "name": "Twice", "userData": "first"},
        {"kind": "node", "name": "Twice", "userData": "second"}, {"kind": "node", "name": "Bare"})";
    // "B" takes its name from the entry but its user data from the included file, so its answer
    // depends on a second file.
    const std::string included = R"({"kind": "node", "name": "A", "userData": "a"},
        {"kind": "include", "file": "res/Part.csb", "name": "B"})";
    // The steps build on one another and must keep their order. "cache reset", for example, serves
    // nothing itself and asks about the sheet that the step before it put in place.
    const struct {
        const char* step;
        std::function<void()> change;
    } steps[] = {
        {"first read", [&] { serve(plain); }},
        {"served anew, cache kept", [&] { serve(R"({"kind": "node", "name": "A", "userData": "other"})"); }},
        {"cache reset", [&] { LayoutLoader::instance().reset(); }},
        {"with an include",
         [&] {
             // Sheet and included file are both in place before the reset, so the next read finds
             // the complete pair.
             serve(included);
             part("p1");
             LayoutLoader::instance().reset();
         }},
        {"included file changed, cache reset",
         [&] {
             part("p2");
             LayoutLoader::instance().reset();
         }},
        {"included file gone, cache kept", [&] { files.removeMemoryFile("res/Part.layout.json"); }},
        {"sheet gone",
         [&] {
             files.removeMemoryFile("res/Values.layout.json");
             LayoutLoader::instance().reset();
         }},
    };
    for (const auto& step : steps) {
        step.change();
        for (const char* name : {"A", "B", "Twice", "Bare", "Absent"}) {
            // Asked before the comparison tree is built, so that right after a reset the first
            // name cannot lean on a load made by loadTree.
            const std::string kept = LayoutLoader::instance().childUserData(sheet, name);
            // Only agreement is required, not a particular text: a sheet served anew with the
            // cache kept may answer old or new, as long as both ways say the same.
            EXPECT_EQ(kept, userDataInTree(sheet, name)) << step.step << ": " << name;
            // A second question is answered from what the first one kept.
            EXPECT_EQ(LayoutLoader::instance().childUserData(sheet, name), kept) << step.step << ": " << name;
        }
    }
    // By now the sheet is gone and the cache empty, so the answer is "" and the log names the
    // sheet as it was asked for.
    EXPECT_EQ(LayoutLoader::instance().childUserData(sheet, "A"), "");
    EXPECT_TRUE(Log::instance().contains("res/Values.csb"));
}

// Pins actual values, where the test above only compares two answers that could be wrong in the
// same way. The root here has no name, and the lookup does not need one.
TEST_F(LayoutLoaderTest, ChildUserDataReadsTheFirstChildOfTheName) {
    Files::instance().setMemoryFile("res/Values.layout.json", R"({"layout": 1, "root": {"kind": "node",
        "children": [{"kind": "node", "name": "Twice", "userData": "first"},
                     {"kind": "node", "name": "Twice", "userData": "second"}]}})");
    EXPECT_EQ(LayoutLoader::instance().childUserData("res/Values.csb", "Twice"), "first");
    EXPECT_EQ(LayoutLoader::instance().childUserData("res/Values.csb", "Other"), "");
}

} // namespace
