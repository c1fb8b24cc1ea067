// The layout loader on hostile layout files: tree, timeline and format check of one file that may include a
// small sound file, another damaged copy of itself, or itself. The timeline is then run on the tree and its
// clips played, so absurd frame rates, lengths and keys are exercised as well.
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "stage/layout/LayoutLoader.h"
#include "stage/layout/Timeline.h"
#include "stage/scene/Node.h"

namespace {

constexpr const char* kIncluded = R"({ "layout": 1,
  "root": { "kind": "panel", "name": "Panel", "size": [100, 100], "userData": "a,b,c",
            "children": [ { "kind": "text", "name": "Text", "text": "x" },
                          { "kind": "button", "name": "Button", "title": "OK" } ] },
  "timeline": { "fps": 60, "length": 10, "clips": { "in": [0, 5], "out": [6, 10] },
                "tracks": [ { "node": "Text", "prop": "opacity", "keys": [[0, 0], [10, 255]] } ] } })";

void play(stage::Node* tree, stage::Timeline* timeline) {
    timeline->start(tree);
    for (const auto& [name, clip] : timeline->data().clips) {
        timeline->playClip(name, false);
        for (int frame = 0; frame < 4; ++frame) {
            timeline->step(1.0f / 30.0f);
        }
    }
    timeline->playFromFrame(0, true);
    for (int frame = 0; frame < 4; ++frame) {
        timeline->step(0.5f);
    }
    timeline->stop();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QelFuzz::Input input;
    QelFuzz::writeSandboxFile("res/Objects/Included.layout.json", kIncluded);
    QelFuzz::writeSandboxFile("res/Objects/Fuzz.layout.json", data, size);
    QelFuzz::writeSandboxFile("res/Objects/Other.layout.json", data, size / 2);

    stage::LayoutLoader& loader = stage::LayoutLoader::instance();
    stage::Node* tree = loader.loadTree("res/Objects/Fuzz.csb");
    stage::Timeline* timeline = loader.loadTimeline("res/Objects/Fuzz.csb");
    loader.checkFormat("res/Objects/Fuzz.csb");
    if (tree != nullptr && timeline != nullptr) {
        play(tree, timeline);
    }
    // A second tree comes from the cache and must not share nodes with the first.
    stage::Node* again = loader.loadTree("res/Objects/Fuzz.csb");
    if ((tree == nullptr) != (again == nullptr) || (tree != nullptr && tree == again)) {
        QelFuzz::fail("a cached layout gave a different answer or the same tree");
    }
    QelFuzz::endFrame();
    return 0;
}
