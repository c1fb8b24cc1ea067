/*
 * Collects the layout files under res/ in the source tree, runs the format check on each and then
 * builds it. Loader, file service and release pool are shared, so the test sets them up before the
 * loop and clears them after it. With no layout files the loop does nothing and the test passes
 * with a printed note.
 */
#include "stage/layout/LayoutLoader.h"
#include "stage/scene/Node.h"
#include "stage/scene/ReleasePool.h"
#include "stage/system/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace stage;

// Every layout file the game ships must use only fields and kinds the loader knows, and must load.
TEST(LayoutFormatTest, EveryShippedLayoutIsWellFormed) {
    const std::filesystem::path root(QEL_SOURCE_DIR);
    std::vector<std::string> layouts;
    // With an error code passed in, a missing res/ is skipped instead of throwing.
    std::error_code error;
    if (std::filesystem::is_directory(root / "res", error)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / "res", error)) {
            const std::string name = entry.path().filename().string();
            const std::string suffix = ".layout.json";
            // The name must be longer than the suffix, which also keeps the subtraction from
            // wrapping below zero. "Map.layout.json" has 15 characters and the suffix 12, so the
            // comparison starts at 3.
            if (entry.is_regular_file() && name.size() > suffix.size() &&
                name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0) {
                layouts.push_back(std::filesystem::relative(entry.path(), root).string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting gives failures the same order on every run.
    std::sort(layouts.begin(), layouts.end());

    Files::instance().reset();
    Files::instance().setDataRoot(root.string());
    Files::instance().addSearchPath("res");
    LayoutLoader::instance().reset();
    for (const std::string& layout : layouts) {
        std::string report;
        for (const std::string& problem : LayoutLoader::instance().checkFormat(layout)) {
            report += "\n  " + problem;
        }
        // One message carries all problems of a file, and as an EXPECT it lets the build below and
        // the remaining files still be tried.
        EXPECT_TRUE(report.empty()) << layout << ":" << report;
        Node* tree = LayoutLoader::instance().loadTree(layout);
        EXPECT_NE(tree, nullptr) << layout;
    }
    if (layouts.empty()) {
        std::printf("no layout files under res/ yet\n");
    }
    ReleasePool::instance().drain(); // the trees were never attached
    LayoutLoader::instance().reset();
    Files::instance().reset();
}

} // namespace
