#pragma once

#include <string>

#include "stage/scene/Counted.h"
#include "stage/scene/Geometry.h"

namespace stage {

enum class FitPolicy { ShowAll, ExactFit, NoBorder };

// The window the game draws into. Headless: it keeps its title, frame, zoom and design resolution.
class View : public Counted {
public:
    static View* createWindowed(const std::string& title, Rect frame, float zoom = 1.0f);

    const std::string& title() const { return mTitle; }
    Rect frame() const { return mFrame; }
    float zoom() const { return mZoom; }

    void setDesignResolution(Size size, FitPolicy policy);
    Size designResolution() const { return mDesign; }
    FitPolicy fitPolicy() const { return mPolicy; }
    // Scale from design to frame: show-all keeps all of the design visible (the smaller ratio), no-border
    // fills the frame (the larger). Exact fit stretches; its horizontal ratio is given. 1 without a design.
    float fitScale() const;

private:
    View() = default;

    std::string mTitle;
    Rect mFrame;
    float mZoom = 1.0f;
    Size mDesign;
    FitPolicy mPolicy = FitPolicy::ShowAll;
};

} // namespace stage
