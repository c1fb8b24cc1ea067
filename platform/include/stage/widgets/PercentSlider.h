#pragma once

#include <functional>

#include "stage/widgets/Control.h"

namespace stage {

enum class SliderEvent { PercentChanged = 0, Pressed = 1, Released = 2, Cancelled = 3 };

// Slider holding an integer percent 0..100. Setting the percent by code fires nothing; only the player's drag
// (`dragTo`, reached through the router) fires `PercentChanged`. Touch is on from creation.
class PercentSlider : public Control {
public:
    using SliderListener = std::function<void(Node* sender, SliderEvent event)>;

    static PercentSlider* create(int percent = 0);

    // Clamped to 0..100; fires nothing.
    void setPercent(int percent);
    int getPercent() const { return mPercent; }
    // Replaces the previous listener.
    void setSliderListener(SliderListener listener) { mSliderListener = std::move(listener); }

    // The player's drag to a percent (clamped); fires `PercentChanged` even when the value stays.
    void dragTo(int percent);

    bool reactsToTouch() const override { return true; }

protected:
    PercentSlider() { setTouchEnabled(true); }
    void onTouch(TouchPhase phase) override;

private:
    void fire(SliderEvent event);

    int mPercent = 0;
    SliderListener mSliderListener;
};

} // namespace stage
