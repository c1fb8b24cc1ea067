#pragma once

#include <string>

#include "ui/Object.h"

namespace Holvaren::Qel::Icon {

class CastleDetailIcon;

// A wide build choice: "Panel" holds a facility cell "BuildIcon" and its own "Text".
class CastleBuildWideIcon : public Object {
public:
    // The int is not used. Null when the widget's own initialisation fails; otherwise autoreleased.
    static CastleBuildWideIcon* create(stage::Node* node, int unused);

    virtual bool init(stage::Node* node, int unused);

    // The facility cell's picture and frame.
    void setIcon(int picture);
    void setVisibleFrame(bool visible);
    // The wide icon's own "Panel/Text", not the cell's.
    void setString(const std::string& text);

private:
    stage::Node* mNode = nullptr;
    CastleDetailIcon* mIcon = nullptr;
};

} // namespace Holvaren::Qel::Icon
