#pragma once

#include <string>

#include "ui/Object.h"

namespace stage {
class Panel;
}

namespace Holvaren::Qel::Plate {

// One row of the notices dialog: a notice's title, from "res/Objects/InfoLayer.csb".
class InfoPlate : public Object {
public:
    // Null only when the widget's own initialisation fails; a missing layout leaves an empty plate of
    // size 0.
    static InfoPlate* create(const std::string& title);

    virtual bool init(const std::string& title);
    // The row's panel, which takes its touches; null when there is none.
    virtual stage::Panel* getPanel();
};

} // namespace Holvaren::Qel::Plate
