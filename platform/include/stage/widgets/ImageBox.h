#pragma once

#include <string>

#include "stage/widgets/Control.h"

namespace stage {

// Image view widget: a picture file shown in a widget (a touch area when touch is on).
class ImageBox : public Control {
public:
    static ImageBox* create(const std::string& file = "");

    void setImage(const std::string& file) { mFile = file; }
    const std::string& getImage() const { return mFile; }

protected:
    ImageBox() = default;

private:
    std::string mFile;
};

} // namespace stage
