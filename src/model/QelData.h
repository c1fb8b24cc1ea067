#pragma once

namespace Holvaren::Qel {

// Base of every record of the world. Records are owned by their database and reached by pointer; a record's
// scalar fields are read and written through its own virtual getters and setters.
class QelData {
public:
    QelData() = default;
    virtual ~QelData();

    // The record itself: callers that ask for a copy keep working on the one record.
    virtual QelData* clone();

protected:
    QelData(const QelData&) = default;
    QelData& operator=(const QelData&) = default;
};

} // namespace Holvaren::Qel
