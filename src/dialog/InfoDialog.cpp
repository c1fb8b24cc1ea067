/*
 * Fetches notices and lets the player read them one at a time. The work runs as a chain:
 * initDialog prepares the widgets and raises the loading overlay, the overlay's callback sends the
 * request, and the reply goes to fill, which builds the rows, opens the first notice and lowers
 * the overlay. Since the dialog may disappear between these steps, each callback checks a watch
 * before touching it.
 */
#include "dialog/InfoDialog.h"

#include "stage/scene/Watch.h"
#include "stage/widgets/ListBox.h"
#include "stage/widgets/Panel.h"
#include "stage/widgets/ScrollBox.h"
#include "ui/InfoPlate.h"
#include "ui/SceneBase.h"
#include "util/ResourceConstants.h"
#include "util/Utility.h"
#include "util/WidgetUtility.h"

namespace Holvaren::Qel::Dialog {

using Util::WidgetUtility;

InfoDialog* InfoDialog::create(stage::Node* node) {
    auto* dialog = new InfoDialog();
    if (dialog->init(node)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool InfoDialog::init(stage::Node* node) {
    if (!Object::init() || !bindLayout(node, CSB_INFO)) {
        return false;
    }
    stage::Watch<InfoDialog> self(this);
    touch(
        WidgetUtility::find(node, "Panel/Background/CloseButton"),
        [self](stage::Node*, stage::TouchPhase phase) {
            if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                self.get()->setVisible(false);
            }
        },
        SEType::CANCEL);
    return true;
}

void InfoDialog::initDialog() {
    stage::Node* background = WidgetUtility::find(mRoot, "Panel/Background");
    auto* scroll = WidgetUtility::findAs<stage::ScrollBox>(background, "DescriptionScroll");
    if (scroll != nullptr) {
        scroll->setScrollBarEnabled(false);
    }
    // The list and the text pane are looked up here and not in init, so fill and show rely on
    // initDialog having run.
    mListView = WidgetUtility::findAs<stage::ListBox>(background, "ListView");
    if (mListView != nullptr) {
        mListView->setScrollBarEnabled(false);
        mListView->clearItems(); // a second filling replaces the rows of the first
    }
    mDescriptionText = WidgetUtility::find(background, "DescriptionScroll/DescriptionText");
    Scene::SceneBase* screen = Util::Utility::runningSceneBase();
    // With no running scene there is no overlay to wait for, so no request goes out and the list
    // stays empty.
    if (screen == nullptr) {
        return;
    }
    stage::Watch<InfoDialog> self(this);
    screen->setVisibleLoading(true, Scene::LoadingType::CONNECT, [self] {
        InfoDialog* dialog = self.get();
        if (dialog == nullptr) {
            return;
        }
        dialog->mSyndrel.connectGetInformation(
            [self](std::vector<Syndrel::Information> notices, Syndrel::Error) {
                // The error is not looked at. Even a reply without notices must reach fill,
                // because that is where the overlay is taken down.
                if (InfoDialog* shown = self.get()) {
                    shown->fill(notices);
                }
            });
    });
}

void InfoDialog::fill(const std::vector<Syndrel::Information>& notices) {
    for (size_t i = 0; i < notices.size(); ++i) {
        // The touch handler captures its own copy: the reply's vector is gone by the time a row is
        // touched.
        const Syndrel::Information notice = notices[i];
        Plate::InfoPlate* plate = Plate::InfoPlate::create(notice.title);
        if (plate == nullptr) {
            continue;
        }
        stage::Watch<InfoDialog> self(this);
        touch(
            plate->getPanel(),
            [self, notice](stage::Node*, stage::TouchPhase phase) {
                if (self.get() != nullptr && phase == stage::TouchPhase::Ended) {
                    self.get()->show(notice);
                }
            },
            SEType::NONE);
        if (mListView != nullptr) {
            mListView->pushItem(plate);
        }
        if (i == 0) {
            show(notice);
        }
    }
    // Done once after the loop, so it also happens for an empty reply; the scene is fetched again
    // because another may be running by now.
    if (Scene::SceneBase* screen = Util::Utility::runningSceneBase()) {
        screen->setVisibleLoading(false, Scene::LoadingType::CONNECT, nullptr);
    }
}

void InfoDialog::show(const Syndrel::Information& notice) {
    WidgetUtility::setText(mDescriptionText, notice.title + "\n\n" + notice.description);
}

} // namespace Holvaren::Qel::Dialog
