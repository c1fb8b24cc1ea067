/*
 * Supplies the record base's virtual destructor and a clone that allocates nothing.
 */
#include "model/QelData.h"

namespace Holvaren::Qel {

QelData::~QelData() = default;

QelData* QelData::clone() {
    // The result is not a separate object, so a caller must not delete it as its own copy.
    return this;
}

} // namespace Holvaren::Qel
