// The tax, build, policy and trade dialogs on the main screen, filled as their commands fill them and played
// through the test kit; the callbacks here only record what they are given.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "command/PlayerScreen.h"
#include "dialog/CastleBuildDialog.h"
#include "dialog/CastleGovernmentDialog.h"
#include "dialog/CastleTaxRateDialog.h"
#include "dialog/TradeDialog.h"
#include "stage/widgets/ProgressBar.h"
#include "stage/widgets/TextLabel.h"

namespace Holvaren::Qel::Test {
namespace {

using CastleDialogsTest = PlayerScreenTest;

// These prefixes end in a slash so that a child's name can be appended. The Submit and Cancel
// buttons lie outside them, directly under "Panel", and are therefore written out in full.
constexpr const char* kTax = "TaxSetting/Panel/Background/TaxBack/";
constexpr const char* kBuild = "CastleBuild/Panel/Background/BuildBack/";
constexpr const char* kPolicy = "Government/Panel/Background/";
constexpr const char* kTrade = "Trade/Panel/Background/";

// What one Submit handed over. The castle pointer is kept to tell which opening the call belongs
// to.
struct TaxCall {
    float oldRate;
    float newRate;
    Castle::Castle* castle;
};

TEST_F(CastleDialogsTest, TaxDialogPreviewsTheRateAndKeepsItsCallbackAcrossOpenings) {
    Dialog::CastleTaxRateDialog* dialog = screen->getCastleTaxRateDialog();
    ASSERT_NE(dialog, nullptr);
    castle(2)->setTaxRate(30);
    std::vector<TaxCall> calls;
    // The fill comes before the callback, the order used for the other dialogs as well.
    dialog->initDialog(castle(2));
    dialog->setCallback([&calls](float o, float n, Castle::Castle* c) { calls.push_back({o, n, c}); });
    dialog->setVisible(true);
    driver.settle();

    // Without a government commander the unrest changes by (rate - 50) / 10.
    struct Preview {
        int percent;
        const char* unrest;
    };
    // 75 gives 25 / 10 = 2.5 and is shown as "+2", so the fraction is dropped; 50 gives a plain
    // "0" without a sign. The list ends at 30 on purpose: that is the castle's own rate, which the
    // Submit below relies on.
    for (const Preview& p : {Preview{75, "+2"}, Preview{50, "0"}, Preview{0, "-5"}, Preview{30, "-2"}}) {
        ASSERT_TRUE(driver.slide(std::string(kTax) + "TaxBar", p.percent));
        EXPECT_EQ(driver.text(std::string(kTax) + "UpdateDissatisfactionText"), p.unrest) << p.percent;
    }
    EXPECT_EQ(castle(2)->getTaxRate(), 30); // the preview works on a copy
    // Back at the old rate, Submit hands two equal rates.
    ASSERT_TRUE(driver.tap("TaxSetting/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].oldRate, 30.0f);
    EXPECT_EQ(calls[0].newRate, 30.0f);
    EXPECT_EQ(calls[0].castle, castle(2));

    // The next opening disables Submit again and still reaches the callback set before.
    castle(1)->setTaxRate(60);
    // No setCallback follows this fill. The second recorded call below therefore proves that the
    // tax dialog keeps its callback, unlike the trade dialog.
    dialog->initDialog(castle(1));
    dialog->initDialog(nullptr); // changes nothing
    dialog->setVisible(true);
    driver.settle();
    EXPECT_EQ(driver.text(std::string(kTax) + "NowTaxRateText"), "60%");
    // The refused tap records nothing, so the count of two below comes from the Submit after the
    // slide alone.
    EXPECT_FALSE(driver.tap("TaxSetting/Panel/SubmitButton"));
    ASSERT_TRUE(driver.slide(std::string(kTax) + "TaxBar", 75));
    ASSERT_TRUE(driver.tap("TaxSetting/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].oldRate, 60.0f);
    EXPECT_EQ(calls[1].newRate, 75.0f);
    EXPECT_EQ(calls[1].castle, castle(1));
}

TEST_F(CastleDialogsTest, DurabilityBarsShowZeroForAMaximumOfZero) {
    castle(2)->setDurability(250);
    castle(2)->setMaxDurability(1000);
    // Neither dialog is made visible in this test: the bars and texts are read straight after the
    // fill. 250 of 1000 gives 25 percent.
    screen->getCastleTaxRateDialog()->initDialog(castle(2));
    screen->getCastleBuildDialog()->initDialog(castle(2));
    EXPECT_EQ(driver.percent("TaxSetting/Panel/Background/DurabilityBack/DurabilityBar"), 25.0f);
    EXPECT_EQ(driver.text("TaxSetting/Panel/Background/DurabilityBack/Text"), "250/1000");
    EXPECT_EQ(driver.percent("CastleBuild/Panel/Background/DurabilityBack/DurabilityBar"), 25.0f);

    // A share of a zero maximum cannot be computed, so the bar has to fall back to 0, while the
    // text still shows the raw numbers, "250/0".
    castle(2)->setMaxDurability(0);
    screen->getCastleTaxRateDialog()->initDialog(castle(2));
    screen->getCastleBuildDialog()->initDialog(castle(2));
    EXPECT_EQ(driver.percent("TaxSetting/Panel/Background/DurabilityBack/DurabilityBar"), 0.0f);
    EXPECT_EQ(driver.percent("CastleBuild/Panel/Background/DurabilityBack/DurabilityBar"), 0.0f);
    EXPECT_EQ(driver.text("CastleBuild/Panel/Background/DurabilityBack/Text"), "250/0");
}

TEST_F(CastleDialogsTest, BuildDialogFramesAndLevelsEachRowOnItsOwn) {
    Dialog::CastleBuildDialog* dialog = screen->getCastleBuildDialog();
    ASSERT_NE(dialog, nullptr);
    Castle::Castle* seat = castle(2);
    // The two towns get different types and levels, so that a mix-up of the rows would show in the
    // frames or in the level texts.
    seat->setTown(Castle::TOWN_MARKET);
    seat->setTown1Level(1);
    seat->setTown2(Castle::TOWN_COMMERCE);
    seat->setTown2Level(3);
    std::vector<std::pair<int, int>> calls;
    // The callback is set again after each fill, and settle lets the opening finish before
    // anything is read or tapped.
    auto open = [&] {
        dialog->initDialog(seat);
        dialog->setCallback([&calls](int a, int b) { calls.emplace_back(a, b); });
        dialog->setVisible(true);
        driver.settle();
    };
    auto framed = [&](int k) {
        return driver.isShown(std::string(kBuild) + "BuildIcon" + std::to_string(k) +
                              "/Panel/BuildIcon/Panel/Frame");
    };
    // Gives the text and its colour as one string. A green part of zero counts as red and anything
    // else as white, so other colours are not told apart.
    auto level = [&](int slot) {
        const std::string path = std::string(kBuild) + "LvText" + std::to_string(slot);
        const stage::Rgb colour = driver.get<stage::TextLabel>(path)->getColor();
        return driver.text(path) + (colour.g == 0 ? " red" : " white");
    };

    open();
    EXPECT_TRUE(framed(2));
    EXPECT_TRUE(framed(5));
    EXPECT_EQ(level(1), "Lv.1 white");
    EXPECT_EQ(level(2), "Lv.3 white");
    EXPECT_EQ(driver.text(std::string(kBuild) + "BuildIcon3/Panel/Text"), "Barracks");
    ASSERT_TRUE(driver.tap("CastleBuild/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1u);
    // The pair holds one choice per row, counted within the row: icon 2 gives 2, and icon 5, where
    // the second row starts, gives 1. Nothing was tapped before Submit, so these are the castle's
    // own types.
    EXPECT_EQ(calls[0], std::make_pair(2, 1));

    open();
    ASSERT_TRUE(driver.tap(std::string(kBuild) + "BuildIcon7/Panel"));
    EXPECT_TRUE(framed(7));
    EXPECT_FALSE(framed(5));
    EXPECT_TRUE(framed(2)); // the other row keeps its frame
    // A type other than the castle's own shows one level less, in red: 3 becomes 2. Going back to
    // icon 5 further down restores "Lv.3" in white.
    EXPECT_EQ(level(2), "Lv.2 red");
    ASSERT_TRUE(driver.tap(std::string(kBuild) + "BuildIcon4/Panel"));
    EXPECT_EQ(level(1), "Lv.1 red"); // a level of 1 goes no lower
    EXPECT_TRUE(framed(7));
    ASSERT_TRUE(driver.tap(std::string(kBuild) + "BuildIcon5/Panel"));
    EXPECT_EQ(level(2), "Lv.3 white");
    // Icon 7 is chosen once more so that Cancel has a differing choice to throw away.
    ASSERT_TRUE(driver.tap(std::string(kBuild) + "BuildIcon7/Panel"));
    ASSERT_TRUE(driver.tap("CastleBuild/Panel/CancelButton"));
    driver.settle();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_EQ(seat->getTown2(), Castle::TOWN_COMMERCE); // the dialog changes no castle

    // The next opening starts again from the castle's types; a null castle is ignored.
    dialog->initDialog(nullptr);
    open();
    EXPECT_TRUE(framed(5));
    EXPECT_FALSE(framed(7));
    ASSERT_TRUE(driver.tap("CastleBuild/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 2u);
    // The same pair as at the first Submit: had the cancelled icon 7 survived, the second number
    // would differ.
    EXPECT_EQ(calls[1], std::make_pair(2, 1));
}

TEST_F(CastleDialogsTest, PolicyDialogRecordsTheLastTouchPerCastleForOneOpening) {
    Dialog::CastleGovernmentDialog* dialog = screen->getCastleGovernmentDialog();
    ASSERT_NE(dialog, nullptr);
    castle(1)->setCommand1(Castle::GOVERNMENT_POLICY1);
    castle(2)->setCommand1(Castle::GOVERNMENT_POLICY3);
    // castle(7) is given no policy and is never touched, so it must not turn up in a submitted
    // map.
    std::vector<Castle::Castle*> castles = {castle(1), castle(2), castle(7)};
    std::vector<std::map<int, Castle::GovernmentType>> calls;
    auto open = [&](const std::vector<Castle::Castle*>* list) {
        dialog->initDialog(list);
        // The map is copied out of the pointer, so a recorded call keeps its contents whatever
        // later openings do.
        dialog->setCallback([&calls](std::map<int, Castle::GovernmentType>* m) { calls.push_back(*m); });
        dialog->setVisible(true);
        driver.settle();
    };
    auto arrow = [&](int n) {
        return driver.isShown(std::string(kPolicy) + "PolicyBack/Image" + std::to_string(n) + "/Arrow");
    };
    // List rows are counted from 0, while the policy images are counted from 1.
    auto row = [&](int i) {
        return std::string(kPolicy) + "ListView/#" + std::to_string(i) + "/Panel/Panel";
    };

    open(&castles);
    EXPECT_TRUE(arrow(1));
    EXPECT_TRUE(driver.isShown(row(0) + "/Frame"));
    // Two touches on the same castle: the second replaces the first, so castle(1) is submitted
    // with policy 3 and policy 2 leaves no trace.
    ASSERT_TRUE(driver.tap(std::string(kPolicy) + "PolicyBack/Image2"));
    ASSERT_TRUE(driver.tap(std::string(kPolicy) + "PolicyBack/Image3"));
    EXPECT_TRUE(arrow(3));
    EXPECT_FALSE(arrow(1));
    ASSERT_TRUE(driver.tap(row(1)));
    EXPECT_FALSE(driver.isShown(row(0) + "/Frame"));
    EXPECT_TRUE(arrow(3)); // B's own policy
    // castle(2) now differs from its own policy 3. Going back to row 0 must then show the recorded
    // 3, neither the 2 just touched nor castle(1)'s own 1.
    ASSERT_TRUE(driver.tap(std::string(kPolicy) + "PolicyBack/Image2"));
    ASSERT_TRUE(driver.tap(row(0)));
    EXPECT_TRUE(arrow(3)); // A's recorded choice
    EXPECT_EQ(driver.text(std::string(kPolicy) + "NameBack/Text"), "Ardholm");
    ASSERT_TRUE(driver.tap("Government/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1u);
    // The keys 1 and 2 go with castle(1) and castle(2), not with their rows 0 and 1.
    EXPECT_EQ(calls[0], (std::map<int, Castle::GovernmentType>{{1, Castle::GOVERNMENT_POLICY3},
                                                               {2, Castle::GOVERNMENT_POLICY2}}));
    // Submit hands the choices over and leaves the castle as it was; applying them is up to
    // whoever gets the callback.
    EXPECT_EQ(castle(1)->getCommand1(), Castle::GOVERNMENT_POLICY1);

    // Cancel, then a new opening: the choices are gone and the castle shows its own policy again.
    open(&castles);
    ASSERT_TRUE(driver.tap(std::string(kPolicy) + "PolicyBack/Image2"));
    ASSERT_TRUE(driver.tap("Government/Panel/CancelButton"));
    driver.settle();
    open(&castles);
    EXPECT_TRUE(arrow(1));
    ASSERT_TRUE(driver.tap("Government/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 2u);
    // The callback comes even when nothing was touched. The map then is empty and does not list
    // the castles' current policies.
    EXPECT_TRUE(calls[1].empty());

    // An empty list: a blank pane, touches record nothing.
    const std::vector<Castle::Castle*> none;
    open(&none);
    EXPECT_EQ(driver.text(std::string(kPolicy) + "NameBack/Text"), "");
    // The picture still takes the tap, but there is no castle to record it for, so the map below
    // stays empty.
    ASSERT_TRUE(driver.tap(std::string(kPolicy) + "PolicyBack/Image3"));
    ASSERT_TRUE(driver.tap("Government/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(calls[2].empty());
}

TEST_F(CastleDialogsTest, TradeDialogHighlightsTheFirstCastleAndHandsOnlyAListedOne) {
    Dialog::TradeDialog* dialog = screen->getTradeDialog();
    ASSERT_NE(dialog, nullptr);
    std::vector<Castle::Castle*> calls;
    auto open = [&](Castle::Castle* first, const std::vector<Castle::Castle*>* list) {
        dialog->initDialog(first, list);
        dialog->setCallback([&calls](Castle::Castle* c) { calls.push_back(c); });
        dialog->setVisible(true);
        driver.settle();
    };
    auto marked = [&](int i) {
        return driver.isShown(std::string(kTrade) + "ListView/#" + std::to_string(i) + "/Panel/Panel/Frame");
    };

    std::vector<Castle::Castle*> abc = {castle(1), castle(2), castle(7)};
    // castle(2) stands at position 1 of the list, so the highlight has to follow the castle given
    // first and not simply the top row.
    open(castle(2), &abc);
    EXPECT_EQ(driver.text(std::string(kTrade) + "NameBack/Text"), "Brightwater");
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(2));
    ASSERT_TRUE(driver.tap("Trade/Panel/SubmitButton"));
    driver.settle();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], castle(2));

    // Another list, opened several times: its rows only, the right one highlighted.
    std::vector<Castle::Castle*> other = {castle(3), castle(4)};
    // The list before had three rows and this one has two. A row "#2" would mean that old rows
    // were left behind or that repeated fills pile up.
    for (int i = 0; i < 5; ++i) {
        open(castle(4), &other);
    }
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(driver.exists(std::string(kTrade) + "ListView/#2"));

    // A rate a save may hold: ten times it does not wrap.
    castle(3)->setTradeRate(INT_MAX);
    ASSERT_TRUE(driver.tap(std::string(kTrade) + "ListView/#0/Panel/Panel"));
    EXPECT_EQ(driver.text(std::string(kTrade) + "FrameBack/Text"), "Value of ten goods: 21474836470");
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));

    // No first castle: an empty pane over a highlighted first row, and Submit hands nothing.
    open(nullptr, &abc);
    EXPECT_EQ(driver.text(std::string(kTrade) + "NameBack/Text"), "");
    EXPECT_EQ(driver.text(std::string(kTrade) + "ItemBack/Text"), "0");
    EXPECT_EQ(driver.text(std::string(kTrade) + "LabelBack/Text"), "");
    EXPECT_TRUE(marked(0));
    ASSERT_TRUE(driver.tap("Trade/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(driver.isShown("Trade"));

    // A callback set before the fill is forgotten by it.
    dialog->setCallback([&calls](Castle::Castle* c) { calls.push_back(c); });
    // This fill drops the callback set just before it, which is why the open helper fills first
    // and sets the callback second. Submit still closes the dialog, but the count does not move.
    dialog->initDialog(castle(1), &abc);
    dialog->initDialog(castle(1), nullptr); // a null list changes nothing
    dialog->setVisible(true);
    driver.settle();
    EXPECT_EQ(driver.text(std::string(kTrade) + "NameBack/Text"), "Ardholm");
    ASSERT_TRUE(driver.tap("Trade/Panel/SubmitButton"));
    driver.settle();
    EXPECT_EQ(calls.size(), 1u);
}

} // namespace
} // namespace Holvaren::Qel::Test
