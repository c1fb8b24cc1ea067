#pragma once

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "stage/loop/Runtime.h"
#include "stage/scene/Node.h"
#include "stage/scene/ReleasePool.h"
#include "stage/scene/SceneRoot.h"

namespace stage::test {

constexpr float kFrame30 = 1.0f / 30.0f;

// A node that writes what happens to it into a shared journal.
class Probe : public Node {
public:
    static Probe* create(const std::string& name, std::vector<std::string>* journal) {
        auto* probe = new Probe();
        probe->setName(name);
        probe->mJournal = journal;
        probe->autorelease();
        return probe;
    }
    ~Probe() override { note("destroyed"); }

    void onFrame(float) override {
        ++frames;
        note("frame");
        if (onFrameDo) {
            onFrameDo();
        }
    }
    void onStageEnter() override { note("enter"); }
    void onStageExit() override { note("exit"); }
    void onEntryFinished() override {
        Node::onEntryFinished();
        note("entry");
    }

    int frames = 0;
    std::function<void()> onFrameDo;

private:
    Probe() = default;
    void note(const std::string& what) {
        if (mJournal != nullptr) {
            mJournal->push_back(getName() + ":" + what);
        }
    }
    std::vector<std::string>* mJournal = nullptr;
};

// Every test starts from and leaves a runtime with no scene, no tasks and an empty pool.
class StageTest : public ::testing::Test {
protected:
    void SetUp() override { Runtime::instance().reset(); }
    void TearDown() override { Runtime::instance().reset(); }

    static void frames(int n, float dt = kFrame30) {
        for (int i = 0; i < n; ++i) {
            Runtime::instance().frame(dt);
        }
    }
    // A scene made running (entered, entry hook run) by one frame.
    static SceneRoot* runningScene() {
        SceneRoot* scene = SceneRoot::create();
        Runtime::instance().runScene(scene);
        Runtime::instance().frame(kFrame30);
        return scene;
    }
    // True when the journal holds `what`.
    bool noted(const std::string& what) const {
        for (const std::string& line : journal) {
            if (line == what) {
                return true;
            }
        }
        return false;
    }
    // Index of the first `what`, -1 when absent.
    int order(const std::string& what) const {
        for (size_t i = 0; i < journal.size(); ++i) {
            if (journal[i] == what) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    std::vector<std::string> journal;
};

} // namespace stage::test
