#pragma once

#include <cstdint>
#include <string>

#include "stage/scene/LayerNode.h"

namespace Holvaren::Lib {

// Draws a whole number from a sheet that holds the digits 0 to 9 side by side in one row, one sprite per
// digit, centred on the layer's origin.
class NumberImage : public stage::LayerNode {
public:
    static NumberImage* create(const std::string& sheetPath, int32_t number, int32_t digitWidth,
                               int32_t digitHeight);
    bool init(const std::string& sheetPath, int32_t number, int32_t digitWidth, int32_t digitHeight);

    // Replaces every child by the digits of number (none for a negative number). A digit whose sprite cannot
    // be made is left out.
    void setNumber(int32_t number);
    // Digits drawn for number: 1 for 0, 0 for a negative number.
    static int32_t getNumberCount(int32_t number);

private:
    std::string mSheet;
    int32_t mDigitWidth = 0;
    int32_t mDigitHeight = 0;
};

} // namespace Holvaren::Lib
