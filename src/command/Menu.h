#pragma once

#include <string>
#include <vector>

#include "model/ModelForward.h"
#include "model/human/HumanTypes.h"
#include "stage/scene/Watch.h"
#include "ui/Object.h"

namespace Holvaren::Qel::Icon {
class SubMenuIcon;
}

namespace Holvaren::Qel::Command {

class Command;

// The command menu of the main screen: the menu buttons at its foot and the sub-menu of four commands that
// one of them opens. The only place where the player starts a command; the rest button ends his turn.
//
// Layout under the node given: "Menu" with the menu buttons ("MenuButton1" to "MenuButton4"; the user data
// of an opening button lists sub-menu ids, four per post for 1, 3 and 4) and "SubMenu" with "CloseButton"
// and "SubMenuButton0" to "SubMenuButton3". The value sheet's "CommandDescription" describes each id.
class Menu : public Object {
public:
    static constexpr int SUB_MENU_BUTTONS = 4;
    // Life a rest restores before bonus and halving.
    static constexpr int REST_LIFE = 350;

    static Menu* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    void setEnabled(bool enabled) override;

    // Fills the four sub-menu buttons from the ids (four per post when byPost).
    void createSubMenu(const std::string& ids, bool byPost, Human::HumanPost post);
    // The command a sub-menu id starts, for the officer; null for an id that starts none.
    static Command* createCommand(int subMenuID);
    // Life the player's officer regains by resting now.
    static int restAmount(const Human::Human* human);
    const std::vector<Icon::SubMenuIcon*>& getSubMenuIcons() const { return mSubMenuIcons; }

private:
    Menu() = default;

    void onMenuButton(stage::Node* button, stage::TouchPhase phase);
    void onClose(stage::TouchPhase phase);
    void onSubMenu(Icon::SubMenuIcon* icon, Human::Human* human, stage::TouchPhase phase);
    void rest();
    void playClip(const char* name);

    stage::Node* mNode = nullptr;
    stage::Watch<stage::Control> mButtons;
    std::vector<Icon::SubMenuIcon*> mSubMenuIcons;
    std::vector<std::string> mDescriptions;
};

} // namespace Holvaren::Qel::Command
