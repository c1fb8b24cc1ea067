#pragma once

#include <string>

#include "stage/widgets/Control.h"

namespace stage {

// Image view widget: a picture file shown in a widget (a touch area when touch is on).
class ImageBox : public Control {
public:
    static ImageBox* create(const std::string& file = "");

    // A file that cannot be found is reported once and kept: nothing is drawn here anyway.
    void setImage(const std::string& file);
    const std::string& getImage() const { return mFile; }

protected:
    ImageBox() = default;

private:
    std::string mFile;
};

} // namespace stage
