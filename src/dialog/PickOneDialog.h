#pragma once

#include <functional>
#include <string>
#include <vector>

#include "stage/scene/RetainVector.h"
#include "ui/DialogBase.h"

namespace Holvaren::Qel::Plate {
class ListViewMiniPlate;
}

namespace Holvaren::Qel::Dialog {

// The pick-one list shared by the castle, officer, nation and trade dialogs: one row per record of a list
// the caller built, a pane showing the selected record, Submit handing the selection to the callback and
// Cancel only closing. The list is read while fill runs only. Record is a model type held by pointer.
//
// Layout of the dialog's node: "Panel" > "CancelButton", "SubmitButton" and "Background" > "ListView".
template <class Record>
class PickOneDialog : public DialogBase {
public:
    using Callback = std::function<void(Record*)>;

    // Replaces the callback; every fill empties it, so set it after.
    void setCallback(Callback callback) { mCallback = std::move(callback); }
    Record* getSelected() const { return mSelected; }

protected:
    // The engine node's set-up, the root and timeline of layoutPath, the two buttons. False without a root.
    bool initPickOne(stage::Node* root, const std::string& layoutPath);
    // For a non-null list: first (may be null) becomes the selection shown in the pane, the rows are rebuilt
    // with first's row highlighted (the first row when first is null or not listed), and the callback is
    // emptied. A null list changes nothing.
    void fill(const std::vector<Record*>* list, Record* first);
    // Rebuilds the rows from the list of the running fill (none outside it).
    void createListView();

    // The row of a record; touched must run when the row is touched (on touch-ended).
    virtual Plate::ListViewMiniPlate* createRow(Record* record, std::function<void()> touched) = 0;
    // Fills the pane for the record, or its empty state for null; the record becomes the selection.
    virtual void setInfo(Record* record) = 0;
    // Submit, before the dialog hides: the callback with the selection. With nothing selected (an empty list,
    // or no first record) every caller would get a record it never listed, so nothing is called then.
    virtual void onSubmit();

    stage::Node* getBackground() const;

    Record* mSelected = nullptr;

private:
    void onRowTouched(Record* record);
    void highlight(Record* record);

    const std::vector<Record*>* mList = nullptr;
    Callback mCallback;
    stage::RetainVector<Plate::ListViewMiniPlate> mRows;
    std::vector<Record*> mRowRecords;
};

} // namespace Holvaren::Qel::Dialog
