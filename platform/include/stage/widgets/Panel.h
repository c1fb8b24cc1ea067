#pragma once

#include "stage/widgets/Control.h"

namespace stage {

// Layout panel: a plain widget holding others; a touch area when touch is on.
class Panel : public Control {
public:
    static Panel* create();

protected:
    Panel() = default;
};

} // namespace stage
