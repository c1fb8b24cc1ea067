/*
 * Holds the game's shared constant strings, with the sound paths assembled at compile time. For
 * those, soundPath works out the length, join copies the five parts into a Joined array, and the
 * SE_ and BGM_ pointers refer into the arrays so made. The arrays are inline variables, so the
 * whole program shares one copy of each and the pointers stay valid for the life of the process.
 * An array has to be declared before the pointer into it.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "BuildSettings.h"

// Fixed texts shared by the whole game: service code, store products, the registry's node name, layout paths
// and sound paths. All are constant-initialised, so they are ready before any other code runs.
namespace Holvaren {

namespace ResourceText {
// Joins texts at compile time into a zero-terminated array.
template <std::size_t N>
struct Joined {
    // One char more than the text, for the terminator. The braces zero the array, because before
    // C++20 a constexpr function may not declare an uninitialised variable.
    std::array<char, N + 1> chars{};
    constexpr const char* c_str() const { return chars.data(); }
};

// N must equal the summed length of the five parts. A longer sum would write past the array, which
// stops compilation in a constant initialiser; a shorter one would leave spare zeros after the
// text.
template <std::size_t N>
constexpr Joined<N> join(std::array<std::string_view, 5> parts) {
    Joined<N> out{};
    std::size_t at = 0;
    for (std::string_view part : parts) {
        for (char c : part) {
            out.chars[at++] = c;
        }
    }
    // With parts that fill N exactly, at now equals N, the last slot: index 33 of 34 chars for the
    // path of "SE_cursor1".
    out.chars[at] = '\0';
    return out;
}

// The root ends with a slash and the folder does not, which is why soundPath adds a single "/"
// between folder and name.
inline constexpr std::string_view kSoundRoot = "res/Sounds/";
inline constexpr std::string_view kSoundFolder = "android";
inline constexpr std::string_view kSoundExtension = ".ogg";

// Taking the name as an array reference lets the compiler deduce its length, so a string literal
// fits and a plain const char* does not. NameLength counts the literal's terminator.
template <std::size_t NameLength>
constexpr auto soundPath(const char (&name)[NameLength]) {
    // The parts that are the same for every sound: 11 + 7 + 1 + 4 = 23 chars, the 1 being the
    // slash after the folder.
    constexpr std::size_t fixed = kSoundRoot.size() + kSoundFolder.size() + 1 + kSoundExtension.size();
    // The literal's terminator is left out of both the length and the copied view: "SE_cursor1"
    // has NameLength 11, so N is 23 + 10 = 33. Copied along, it would end the C string before
    // ".ogg".
    return join<fixed + NameLength - 1>(
        {kSoundRoot, kSoundFolder, "/", std::string_view(name, NameLength - 1), kSoundExtension});
}
} // namespace ResourceText

// The web service's code for this application; a build setting.
inline constexpr const char* APPLICATION_CODE = BuildSettings::APPLICATION_CODE;

// Store products, in the order the store dialog takes them. The first is registered without a store purchase.
inline constexpr const char* PRODUCT_ID_FREE = "qel_contentFree";
inline constexpr const char* PRODUCT_ID_120 = "qel_content120";
inline constexpr const char* PRODUCT_ID_250 = "qel_content250";
inline constexpr const char* PRODUCT_ID_400 = "qel_content400";
inline constexpr const char* PRODUCT_ID_600 = "qel_content600";
inline constexpr const char* PRODUCT_ID_960 = "qel_content960";
inline constexpr const char* PRODUCT_ID_1080 = "qel_content1080";
inline constexpr const char* PRODUCT_ID_1600 = "qel_content1600";
inline constexpr const char* PRODUCT_ID_2200 = "qel_content2200";
inline constexpr const char* PRODUCT_ID_5000 = "qel_content5000";
inline constexpr const char* PRODUCT_ID_7400 = "qel_content7400";
inline constexpr const char* PRODUCT_ID_9800 = "qel_content9800";

inline constexpr const char* DATABASE_PIPE_NAME = "DatabasePipe";

// Layouts of dialogs, rows, plates and effects.
inline constexpr const char* CSB_VALUES = "res/Objects/Values.csb";
// The leading number is part of the file name, not an index; the numbers have gaps, such as the
// one between 16 and 18.
inline constexpr const char* CSB_HUMAN_DETAIL = "res/Objects/07_HumanDetail.csb";
inline constexpr const char* CSB_CASTLE_DETAIL = "res/Objects/08_CastleDetail.csb";
inline constexpr const char* CSB_SELECT_HUMAN = "res/Objects/09_SelectHuman.csb";
inline constexpr const char* CSB_CHANGE_HUMAN = "res/Objects/10_ChangeHuman.csb";
inline constexpr const char* CSB_WAR_RESERVE = "res/Objects/11_WarReserve.csb";
inline constexpr const char* CSB_SELECT_CASTLE = "res/Objects/12_SelectCastle.csb";
inline constexpr const char* CSB_BUILD = "res/Objects/13_Build.csb";
inline constexpr const char* CSB_TAX_SETTING = "res/Objects/14_TaxSetting.csb";
inline constexpr const char* CSB_TRADE = "res/Objects/15_Trade.csb";
inline constexpr const char* CSB_GOVERNMENT = "res/Objects/16_Government.csb";
inline constexpr const char* CSB_EVENT_MESSAGE = "res/Objects/18_EventMessage.csb";
inline constexpr const char* CSB_HISTORY_DETAIL = "res/Objects/22_HistoryDetail.csb";
inline constexpr const char* CSB_RPG_BATTLE = "res/Objects/26_RPGBattle.csb";
inline constexpr const char* CSB_MESSAGE_BOX = "res/Objects/27_MessageBox.csb";
inline constexpr const char* CSB_BATTLE = "res/Objects/28_Battle.csb";
inline constexpr const char* CSB_PURCHASE = "res/Objects/30_Purchase.csb";
inline constexpr const char* CSB_ITEM_INVENTORY = "res/Objects/33_ItemInventory.csb";
inline constexpr const char* CSB_TUTORIAL = "res/Objects/34_Tutorial.csb";
inline constexpr const char* CSB_INFO = "res/Objects/35_Info.csb";
// Names the same file as CSB_INFO, so a change to that layout shows under both names.
inline constexpr const char* CSB_HELP = "res/Objects/35_Info.csb";
inline constexpr const char* CSB_HUMAN_LIST_VIEW_ROW = "res/Objects/HumanListViewRow.csb";
inline constexpr const char* CSB_MINI_HUMAN_PLATE = "res/Objects/MiniHumanPlate.csb";
inline constexpr const char* CSB_RANKING_PLATE = "res/Objects/RankingPlateLayer.csb";
inline constexpr const char* CSB_ACHIEVEMENT_PLATE = "res/Objects/AchivementLayer.csb";
inline constexpr const char* CSB_HISTORY_PLATE = "res/Objects/HistoryPlateLayer.csb";
inline constexpr const char* CSB_NOTIFICATION_PLATE = "res/Objects/NotificationLayer.csb";
inline constexpr const char* CSB_HISTORY_DETAIL_DESC = "res/Objects/HistoryDetailDescLayer.csb";
inline constexpr const char* CSB_INFO_PLATE = "res/Objects/InfoLayer.csb";
inline constexpr const char* CSB_EFFECT_MAGIC = "res/Objects/EF00_MagicEffect.csb";
inline constexpr const char* CSB_EFFECT_SLASH = "res/Objects/EF01_SlashEffect.csb";
inline constexpr const char* CSB_EFFECT_SKILL = "res/Objects/EF02_SkillEffect.csb";
inline constexpr const char* CSB_EFFECT_PERSUASION = "res/Objects/EF03_PersuasionEffect.csb";

// Sounds: "res/Sounds/" + SOUND_FOLDER + "/" + name + SOUND_EXTENSION.
inline constexpr const char* SOUND_EXTENSION = ResourceText::kSoundExtension.data();
inline constexpr const char* SOUND_FOLDER = ResourceText::kSoundFolder.data();

namespace ResourceText {
// These need to be named objects with static storage: a constexpr pointer cannot refer into a
// temporary. A new sound therefore takes two entries, an array here and a pointer below.
inline constexpr auto kSeCursor1 = soundPath("SE_cursor1");
inline constexpr auto kSeCancel5 = soundPath("SE_cancel5");
inline constexpr auto kSeDecision26 = soundPath("SE_decision26");
inline constexpr auto kSeDecision9 = soundPath("SE_decision9");
inline constexpr auto kSeSwordSlash1 = soundPath("SE_sword_slash1");
inline constexpr auto kSeMagicGravity1 = soundPath("SE_magic_gravity1");
inline constexpr auto kSeMagicAttackHoly1 = soundPath("SE_magic_attack_holy1");
inline constexpr auto kBgmTownOfDeath = soundPath("townofdeath");
// The name's case is kept, giving "res/Sounds/android/Title.ogg"; Android asset names are
// case-sensitive, so it has to match the file exactly.
inline constexpr auto kBgmTitle = soundPath("Title");
inline constexpr auto kBgmMain = soundPath("Main");
inline constexpr auto kBgmEnding = soundPath("Ending");
inline constexpr auto kBgmRpgBattle = soundPath("RPGBattle");
} // namespace ResourceText

// The address of a static object's element is a constant expression, so these pointers need no
// code at start-up.
inline constexpr const char* SE_CURSOR1 = ResourceText::kSeCursor1.c_str();
inline constexpr const char* SE_CANCEL5 = ResourceText::kSeCancel5.c_str();
inline constexpr const char* SE_DECISION26 = ResourceText::kSeDecision26.c_str();
inline constexpr const char* SE_DECISION9 = ResourceText::kSeDecision9.c_str();
inline constexpr const char* SE_SWORD_SLASH1 = ResourceText::kSeSwordSlash1.c_str();
inline constexpr const char* SE_MAGIC_GRAVITY1 = ResourceText::kSeMagicGravity1.c_str();
inline constexpr const char* SE_MAGIC_ATTACK_HOLY1 = ResourceText::kSeMagicAttackHoly1.c_str();
inline constexpr const char* BGM_TOWN_OF_DEATH = ResourceText::kBgmTownOfDeath.c_str();
inline constexpr const char* BGM_TITLE = ResourceText::kBgmTitle.c_str();
inline constexpr const char* BGM_MAIN = ResourceText::kBgmMain.c_str();
inline constexpr const char* BGM_ENDING = ResourceText::kBgmEnding.c_str();
inline constexpr const char* BGM_RPG_BATTLE = ResourceText::kBgmRpgBattle.c_str();

} // namespace Holvaren
