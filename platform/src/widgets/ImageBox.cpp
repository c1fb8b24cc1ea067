#include "stage/widgets/ImageBox.h"

namespace stage {

ImageBox* ImageBox::create(const std::string& file) {
    auto* widget = new ImageBox();
    if (!widget->init()) {
        delete widget;
        return nullptr;
    }
    widget->setImage(file);
    widget->autorelease();
    return widget;
}

} // namespace stage
