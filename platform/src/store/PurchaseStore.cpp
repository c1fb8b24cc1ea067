#include "stage/store/PurchaseStore.h"

#include "stage/loop/Runtime.h"
#include "stage/system/Log.h"

#include <utility>

namespace stage {

namespace {
enum Kind {
    kInitialized,
    kSuccess,
    kFailure,
    kCanceled,
    kRestored,
    kProducts,
    kProductFailure,
    kRestoreComplete,
};
} // namespace

PurchaseStore& PurchaseStore::instance() {
    static PurchaseStore store;
    return store;
}

void PurchaseStore::init() {
    mCalls.push_back("init");
}

void PurchaseStore::setDebug(bool debug) {
    mCalls.push_back(debug ? "debug 1" : "debug 0");
}

void PurchaseStore::setListener(PurchaseListener* listener) {
    mCalls.push_back("listener");
    mListener = listener;
    if (listener == nullptr) {
        return;
    }
    std::vector<StoreProduct> waiting = std::move(mWaitingSuccesses);
    mWaitingSuccesses.clear();
    for (StoreProduct& product : waiting) {
        deliver("success", true, std::move(product), {}, "", false, kSuccess);
    }
}

void PurchaseStore::removeListener(PurchaseListener* listener) {
    if (listener != nullptr && mListener == listener) {
        mListener = nullptr;
    }
}

void PurchaseStore::purchase(const std::string& productName) {
    mCalls.push_back("purchase " + productName);
    mLastName = productName;
    mUnanswered = false;
    if (mOnce != Answer::None) {
        const Answer once = mOnce;
        mOnce = Answer::None;
        answerWith(once, productName, mOnceMessage);
    } else if (mAnswer != Answer::None) {
        answerWith(mAnswer, productName, mAnswerMessage);
    } else {
        mUnanswered = true;
        mUnansweredName = productName;
    }
}

void PurchaseStore::answerWith(Answer answer, const std::string& productName, const std::string& message) {
    switch (answer) {
    case Answer::None:
        break;
    case Answer::Ok:
        deliverSuccess(productName);
        break;
    case Answer::Cancel:
        deliverCanceled(productName);
        break;
    case Answer::Fail:
        deliverFailure(productName, message);
        break;
    case Answer::Restore:
        deliverRestored(productName);
        break;
    }
}

void PurchaseStore::refresh() {
    mCalls.push_back("refresh");
    if (mAnswer != Answer::None) {
        deliverProducts(mProducts);
    }
}

void PurchaseStore::deliverInitialized(bool ok) {
    deliver("initialised", false, {}, {}, "", ok, kInitialized);
}

void PurchaseStore::deliverSuccess(const std::string& productName) {
    deliver("success", true, StoreProduct{productName}, {}, "", false, kSuccess);
}

void PurchaseStore::deliverFailure(const std::string& productName, const std::string& message) {
    deliver("failure", false, StoreProduct{productName}, {}, message, false, kFailure);
}

void PurchaseStore::deliverCanceled(const std::string& productName) {
    deliver("cancel", false, StoreProduct{productName}, {}, "", false, kCanceled);
}

void PurchaseStore::deliverRestored(const std::string& productName) {
    deliver("restore", false, StoreProduct{productName}, {}, "", false, kRestored);
}

void PurchaseStore::deliverProducts(const std::vector<std::string>& productNames) {
    std::vector<StoreProduct> products;
    for (const std::string& name : productNames) {
        products.push_back(StoreProduct{name});
    }
    deliver("product list", false, {}, std::move(products), "", false, kProducts);
}

void PurchaseStore::deliverProductFailure(const std::string& message) {
    deliver("product list failure", false, {}, {}, message, false, kProductFailure);
}

void PurchaseStore::deliverRestoreComplete(bool ok, const std::string& message) {
    deliver("restore complete", false, {}, {}, message, ok, kRestoreComplete);
}

void PurchaseStore::setAnswer(Answer answer, const std::string& message) {
    mAnswer = answer;
    mAnswerMessage = message;
}

void PurchaseStore::answerOnce(Answer answer, const std::string& message) {
    if (answer == Answer::None) {
        return;
    }
    if (answer == Answer::Restore) {
        deliverRestored(mLastName);
        return;
    }
    if (mUnanswered) {
        mUnanswered = false;
        answerWith(answer, mUnansweredName, message);
        return;
    }
    mOnce = answer;
    mOnceMessage = message;
}

void PurchaseStore::reset() {
    ++mGeneration;
    mListener = nullptr;
    mCalls.clear();
    mWaitingSuccesses.clear();
    mProducts.clear();
    mAnswer = Answer::None;
    mAnswerMessage.clear();
    mOnce = Answer::None;
    mOnceMessage.clear();
    mUnanswered = false;
    mUnansweredName.clear();
    mLastName.clear();
}

void PurchaseStore::deliver(std::string what, bool isSuccess, StoreProduct product,
                            std::vector<StoreProduct> products, std::string message, bool flag, int kind) {
    const unsigned long generation = mGeneration;
    Runtime::instance().post([what = std::move(what), isSuccess, product = std::move(product),
                              products = std::move(products), message = std::move(message), flag, kind,
                              generation] {
        PurchaseStore& store = PurchaseStore::instance();
        if (generation != store.mGeneration) {
            return;
        }
        if (store.mListener == nullptr) {
            if (isSuccess) {
                store.mWaitingSuccesses.push_back(product);
            } else {
                Log::debug("stage: purchase event \"" + what + "\" without a listener dropped");
            }
            return;
        }
        store.dispatch(kind, product, products, message, flag);
    });
}

void PurchaseStore::dispatch(int kind, const StoreProduct& product, const std::vector<StoreProduct>& products,
                             const std::string& message, bool flag) {
    PurchaseListener* listener = mListener;
    switch (kind) {
    case kInitialized:
        listener->onInitialized(flag);
        break;
    case kSuccess:
        listener->onSuccess(product);
        break;
    case kFailure:
        listener->onFailure(product, message);
        break;
    case kCanceled:
        listener->onCanceled(product);
        break;
    case kRestored:
        listener->onRestored(product);
        break;
    case kProducts:
        listener->onProductRequestSuccess(products);
        break;
    case kProductFailure:
        listener->onProductRequestFailure(message);
        break;
    default:
        listener->onRestoreComplete(flag, message);
        break;
    }
}

} // namespace stage
