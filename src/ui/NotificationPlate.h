#pragma once

#include <string>

#include "ui/Object.h"

namespace stage {
class Panel;
}

namespace Holvaren::Qel::Plate {

// One row of the main screen's notification list: a kind picture and a line of text, from
// "res/Objects/NotificationLayer.csb".
class NotificationPlate : public Object {
public:
    // The node is not used. Null only when the widget's own initialisation fails; a missing layout leaves
    // an empty plate of size 0.
    static NotificationPlate* create(stage::Node* node);

    virtual bool init(stage::Node* node);
    // The row's panel, null when there is none.
    virtual stage::Panel* getPanel();
    // Shows the kind picture "Image<number>" under "Icon" and hides the others; no such picture hides all.
    virtual void changeIcon(int number);

    // Writes "Text", then changeIcon(number).
    void setInfo(int number, const std::string& text);
    // The plate and its panel together.
    void setVisible(bool visible) override;

private:
    stage::Node* mPanel = nullptr;
};

} // namespace Holvaren::Qel::Plate
