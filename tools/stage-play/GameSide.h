#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include "qel-tool/AutoplaySummary.h"
#include "stage/play/Screen.h"

namespace StagePlay {

// What the front end needs to know of the game: the running screen and its layout root, the nodes that open
// a group of their own (dialogs, the message box, the loading overlay), and when the turns run by
// themselves (the opening event, computer turns, the month's end).
stage::play::GameSide gameSide();

// Copies the last automatic save to file; "" on success, else why not.
std::string copyLastSave(const std::string& file);

// The command "auto N|end": plays N of the player's turns (or his life to its end) by the rule qel-tool
// autoplay plays him by, a line per month on log; "" on success, else why not. When the life ends, summary
// (if given) gets qel-tool autoplay's summary of what the commands played.
std::function<std::string(const std::string&)> autoPlayer(const QelTool::AutoplaySummary::Run& run,
                                                          std::ostream* log, std::string* summary);

// The commands of --autoplay: a new game ("Player", five points per status, nation by "NextButton"), the life
// played to its end, then the ending, the history and the achievements.
std::string autoplayScript(int nation);

} // namespace StagePlay
