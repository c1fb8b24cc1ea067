#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/scene/Watch.h"

namespace stage {
class Control;
class Node;
} // namespace stage

namespace stage::play {

// What the front end knows of the game it plays: where paths start, what the screen is called, which nodes
// open a group of their own (dialogs, boxes, overlays), and whether the game is working by itself.
struct GameSide {
    std::function<Node*()> root;
    std::function<std::string()> screenName;
    std::function<bool(const Node*)> opensGroup;
    std::function<bool()> busy;
};

// The player's view of the running screen: a header (screen, music, banner), then groups of visible texts
// and touchable widgets in drawing order, each widget with a number for this print.
class Screen {
public:
    explicit Screen(GameSide side) : mSide(std::move(side)) {}

    // Reads the screen afresh and renumbers its widgets.
    std::string print();
    // The widget numbered n by the last print, or null.
    Control* numbered(int n) const;
    // The node at a path from the game's root ("A/B", "#n" the n-th child), or null with the reason.
    Node* find(const std::string& path, std::string* why) const;
    std::string pathOf(const Node* node) const;
    // Every visible text, title and field content.
    std::vector<std::string> visibleStrings() const;

    const GameSide& side() const { return mSide; }

    // Bytes that are not UTF-8, and control characters, as \xNN.
    static std::string escape(const std::string& text);

private:
    struct Walk;
    void walk(Node* node, Walk& out, bool inGroup) const;

    GameSide mSide;
    std::vector<Watch<Control>> mNumbers;
};

} // namespace stage::play
