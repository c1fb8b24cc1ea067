/*
 * Keeps the values of one scenario in private fields, each behind a virtual getter and setter. The
 * setters store what they are given without a check, and no field affects another, so an end
 * before the beginning or a month of 13 is kept as it is. Code that needs a sensible calendar has
 * to check it itself.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "model/QelData.h"

namespace Holvaren::Qel::Scenario {

// The loaded scenario: its number, title and calendar. The condition fields are in no file.
class Scenario : public QelData {
public:
    // A new scenario has zero in every number and empty texts until the setters fill it, so month
    // 0 means not set yet.
    Scenario() = default;
    ~Scenario() override;

    virtual int32_t getScenarioID() const { return mScenarioID; }
    virtual void setScenarioID(int32_t value) { mScenarioID = value; }
    // Returns a copy, so changing the result leaves the scenario alone; the same holds for the
    // other texts.
    virtual std::string getTitle() const { return mTitle; }
    virtual void setTitle(std::string value) { mTitle = std::move(value); }
    virtual int32_t getBeginYear() const { return mBeginYear; }
    virtual void setBeginYear(int32_t value) { mBeginYear = value; }
    virtual uint8_t getBeginMonth() const { return mBeginMonth; }
    // Months of the calendar fit one byte, so 300 would arrive as 44; the condition month below
    // takes a full 32 bits.
    virtual void setBeginMonth(uint8_t value) { mBeginMonth = value; }
    virtual int32_t getEndYear() const { return mEndYear; }
    virtual void setEndYear(int32_t value) { mEndYear = value; }
    virtual uint8_t getEndMonth() const { return mEndMonth; }
    virtual void setEndMonth(uint8_t value) { mEndMonth = value; }
    virtual std::string getDescription() const { return mDescription; }
    virtual void setDescription(std::string value) { mDescription = std::move(value); }
    virtual int32_t getCondition() const { return mCondition; }
    virtual void setCondition(int32_t value) { mCondition = value; }
    virtual std::string getConditionValue() const { return mConditionValue; }
    virtual void setConditionValue(std::string value) { mConditionValue = std::move(value); }
    virtual int32_t getConditionYear() const { return mConditionYear; }
    virtual void setConditionYear(int32_t value) { mConditionYear = value; }
    virtual int32_t getConditionMonth() const { return mConditionMonth; }
    virtual void setConditionMonth(int32_t value) { mConditionMonth = value; }

private:
    int32_t mScenarioID = 0;
    std::string mTitle;
    int32_t mBeginYear = 0;
    uint8_t mBeginMonth = 0;
    int32_t mEndYear = 0;
    uint8_t mEndMonth = 0;
    std::string mDescription;
    int32_t mCondition = 0;
    std::string mConditionValue;
    int32_t mConditionYear = 0;
    int32_t mConditionMonth = 0;
};

} // namespace Holvaren::Qel::Scenario
