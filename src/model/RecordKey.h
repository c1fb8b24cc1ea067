#pragma once

#include "model/CountedField.h"

namespace Holvaren::Qel {

// The id field of a record class (the tag): every change of its value, through the setter or a copy
// assignment of the record, is noted in the class's count, which the id indexes of its lists watch.
template <class Tag>
using RecordKey = CountedField<Tag>;

} // namespace Holvaren::Qel
