#pragma once

#include <string>

#include "stage/play/Screen.h"

namespace StagePlay {

// What the front end needs to know of the game: the running screen and its layout root, the nodes that open
// a group of their own (dialogs, the message box, the loading overlay), and when the turns run by
// themselves (the opening event, computer turns, the month's end).
stage::play::GameSide gameSide();

// Copies the last automatic save to file; "" on success, else why not.
std::string copyLastSave(const std::string& file);

} // namespace StagePlay
