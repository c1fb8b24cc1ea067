/*
 * Builds autoreleased windowed views and works out how far a design must be scaled to fit the
 * zoomed frame.
 */
#include "stage/loop/View.h"

#include <algorithm>

namespace stage {

View* View::createWindowed(const std::string& title, Rect frame, float zoom) {
    auto* view = new View();
    view->mTitle = title;
    view->mFrame = frame;
    view->mZoom = zoom;
    view->autorelease();
    return view;
}

void View::setDesignResolution(Size size, FitPolicy policy) {
    mDesign = size;
    mPolicy = policy;
}

float View::fitScale() const {
    if (mDesign.width <= 0.0f || mDesign.height <= 0.0f) {
        return 1.0f;
    }
    // A 1920x1080 frame at zoom 0.5 with a 960x640 design gives sx 1.0 and sy 0.84375: ShowAll
    // takes 0.84375, NoBorder 1.0.
    const float sx = mFrame.width * mZoom / mDesign.width;
    const float sy = mFrame.height * mZoom / mDesign.height;
    switch (mPolicy) {
    case FitPolicy::ShowAll:
        return std::min(sx, sy);
    case FitPolicy::NoBorder:
        return std::max(sx, sy);
    case FitPolicy::ExactFit:
        return sx;
    }
    return 1.0f;
}

} // namespace stage
