/*
 * Plays a range of seeds one after another and prints one JSON object with yearly figures for each
 * seed. For a seed, the parent forks a child that runs the autoplay, collects a JSON object at
 * each year end through a callback and sends the joined text back over a pipe. The parent wraps
 * that text with the seed number and prints nothing on standard output until all seeds have
 * succeeded.
 */
#include "qel-tool/WorldStats.h"

#include "qel-tool/Autoplay.h"

#include "model/DatabasePipe.h"
#include "model/human/Human.h"
#include "model/human/HumanDatabase.h"
#include "model/nation/Nation.h"
#include "model/nation/NationDatabase.h"
#include "stage/system/Files.h"
#include "stage/system/Settings.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace QelTool {

namespace {

using namespace Holvaren::Qel;

// The year objects of one run, joined by commas, built from the autoplay's year ends.
class YearLog {
public:
    void add(const Autoplay::Options::YearEnd& end) {
        // Head ids are gathered first, so the officer loop can look up whether someone rules a
        // nation.
        std::set<int32_t> rulers;
        for (const Nation::Nation* nation : *end.world->getNationDatabase()->getContainer()) {
            rulers.insert(nation->getHeadID());
        }
        int alive = 0;
        int active = 0;
        for (const Human::Human* h : end.world->getHumanDatabase()->getRecords()) {
            // Officers born in play wait in the database, enabled, until their year of birth.
            if (!h->isEnableHuman() || h->getBorn() > end.year) {
                continue;
            }
            ++alive;
            // Active means having a master and either ruling a nation or being past 15 by year
            // difference: born in 1000, a non-ruler is not counted in 1015 but is in 1016.
            if (h->getMasterID() != 0 &&
                (rulers.count(h->getHumanID()) != 0 || end.year - h->getBorn() > 15)) {
                ++active;
            }
        }
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> json(buffer);
        json.StartObject();
        json.Key("year");
        json.Int(end.year);
        json.Key("alive");
        json.Int(alive);
        json.Key("active");
        json.Int(active);
        json.Key("nations");
        json.Int(end.world->getNationDatabase()->getCount());
        json.Key("castlesTaken");
        // The incoming figures are running totals, so the previous year's total is subtracted:
        // totals of 4 and then 7 give 4 and 3.
        json.Int(end.castlesTaken - mCastlesTaken);
        json.Key("fightsWon");
        json.Int(end.fightsWon - mFightsWon);
        json.Key("fightsLost");
        json.Int(end.fightsLost - mFightsLost);
        json.EndObject();
        // Store the totals only after the differences are written, or the next year would be
        // measured from the wrong base.
        mCastlesTaken = end.castlesTaken;
        mFightsWon = end.fightsWon;
        mFightsLost = end.fightsLost;
        mText += (mText.empty() ? "" : ",") + std::string(buffer.GetString());
    }
    const std::string& text() const { return mText; }

private:
    std::string mText;
    int mCastlesTaken = 0;
    int mFightsWon = 0;
    int mFightsLost = 0;
};

// Plays one seed in a child process, so that every run starts from the same untouched process state (the
// game keeps singletons), in a writable folder of its own. Gives the child's exit code; *years gets its log.
int playSeed(const WorldStats::Options& options, long seed, std::string* years) {
    int channel[2];
    if (::pipe(channel) != 0) {
        return 1;
    }
    // Empty the stdio buffers before forking; otherwise the child would inherit pending text and
    // could print it a second time.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(channel[0]);
        ::close(channel[1]);
        return 1;
    }
    if (child == 0) {
        ::close(channel[0]);
        // The autoplay's own report is not wanted here.
        std::freopen("/dev/null", "w", stdout);
        // The path is built from the parent's writable folder before the child replaces that
        // setting. The change stays in the child's own memory.
        const std::string folder = stage::Files::instance().writablePath() + "/run-" + std::to_string(seed);
        std::filesystem::create_directories(folder);
        stage::Files::instance().setWritablePath(folder);
        stage::Settings::instance().open(folder + "/Settings.json");
        YearLog log;
        Autoplay::Options play;
        play.seed = seed;
        play.years = options.years;
        play.nation = options.nation;
        play.ageless = options.ageless;
        // The callback holds a reference to the log, which must therefore outlive the run.
        play.onYearEnd = [&log](const Autoplay::Options::YearEnd& end) { log.add(end); };
        const int code = Autoplay::run(play);
        const std::string& text = log.text();
        size_t written = 0;
        // One write may accept only part of the text, so the loop continues from the count already
        // sent. A failed run sends nothing.
        while (code == 0 && written < text.size()) {
            const ssize_t n = ::write(channel[1], text.data() + written, text.size() - written);
            if (n <= 0) {
                break;
            }
            written += static_cast<size_t>(n);
        }
        ::close(channel[1]);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
        std::fflush(nullptr);
        ::_exit(code);
    }
    ::close(channel[1]);
    // The read loop ends when no write end remains open, which is why the parent closes its own
    // copy first.
    char chunk[4096];
    ssize_t n = 0;
    while ((n = ::read(channel[0], chunk, sizeof chunk)) > 0) {
        years->append(chunk, static_cast<size_t>(n));
    }
    ::close(channel[0]);
    // Wait only after draining the pipe: a child with more text than the pipe holds would block in
    // write while the parent blocked here.
    int status = 0;
    // A child ended by a signal has no exit code and is reported as 1.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return 1;
    }
    return WEXITSTATUS(status);
}

} // namespace

// The range includes both ends; if the first seed exceeds the last, the output is an empty runs
// array. The first failing seed stops the loop and its code is returned.
int WorldStats::run(const Options& options) {
    std::string runs;
    for (long seed = options.firstSeed; seed <= options.lastSeed; ++seed) {
        std::string years;
        if (const int code = playSeed(options, seed, &years)) {
            std::cerr << "qel-tool: the autoplay of seed " << seed << " failed (exit code " << code << ")\n";
            return code;
        }
        runs += (runs.empty() ? "" : ",") + std::string("{\"seed\":") + std::to_string(seed) +
                ",\"years\":[" + years + "]}";
    }
    std::cout << "{\"runs\":[" << runs << "]}\n";
    return 0;
}

} // namespace QelTool
