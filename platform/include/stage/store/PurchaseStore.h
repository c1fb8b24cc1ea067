#pragma once

#include <string>
#include <vector>

namespace stage {

// A product of the store; the game reads only its name.
struct StoreProduct {
    std::string name;
};

// The eight events of the in-app purchase package, in the package's order.
class PurchaseListener {
public:
    virtual ~PurchaseListener() = default;
    virtual void onInitialized(bool ok) = 0;
    virtual void onSuccess(const StoreProduct& product) = 0;
    virtual void onFailure(const StoreProduct& product, const std::string& message) = 0;
    virtual void onCanceled(const StoreProduct& product) = 0;
    virtual void onRestored(const StoreProduct& product) = 0;
    virtual void onProductRequestSuccess(const std::vector<StoreProduct>& products) = 0;
    virtual void onProductRequestFailure(const std::string& message) = 0;
    virtual void onRestoreComplete(bool ok, const std::string& message) = 0;
};

// Stand-in for the in-app purchase package. Every call is recorded; events are delivered to the listener on
// the main thread in a later frame (never inside the call that caused them). Tests script the events; for
// play the store can answer each purchase itself.
//
// A purchase success that finds no listener waits here and goes to the next listener that registers; every
// other event without a listener is dropped with a debug line.
class PurchaseStore {
public:
    enum class Answer { None, Ok, Cancel, Fail, Restore };

    static PurchaseStore& instance();

    // The package's calls.
    void init();
    void setDebug(bool debug);
    void setListener(PurchaseListener* listener);
    // Unregisters the listener only when it is the registered one.
    void removeListener(PurchaseListener* listener);
    void purchase(const std::string& productName);
    void refresh();

    PurchaseListener* listener() const { return mListener; }
    // "init", "debug 0", "listener", "purchase NAME", "refresh", in call order.
    const std::vector<std::string>& calls() const { return mCalls; }
    void clearCalls() { mCalls.clear(); }

    // Scripted events, each delivered in a later frame to the listener registered then.
    void deliverInitialized(bool ok);
    void deliverSuccess(const std::string& productName);
    void deliverFailure(const std::string& productName, const std::string& message);
    void deliverCanceled(const std::string& productName);
    void deliverRestored(const std::string& productName);
    void deliverProducts(const std::vector<std::string>& productNames);
    void deliverProductFailure(const std::string& message);
    void deliverRestoreComplete(bool ok, const std::string& message);

    // For play: how each purchase is answered (None: not at all), with the failure's message. A refresh is
    // answered with the product list when any answer is set.
    void setAnswer(Answer answer, const std::string& message = "");
    // For play, once: answers the purchase still waiting for an answer (the last one, when no answer was
    // set), else the next purchase, before the answer set above. Restore is an event of its own instead: the
    // last product asked for is restored, and a purchase waiting still waits.
    void answerOnce(Answer answer, const std::string& message = "");
    void setProducts(const std::vector<std::string>& productNames) { mProducts = productNames; }

    // Back to the start-up state: no listener, no calls, no waiting success, no answer.
    void reset();

private:
    PurchaseStore() = default;
    void deliver(std::string what, bool isSuccess, StoreProduct product, std::vector<StoreProduct> products,
                 std::string message, bool flag, int kind);
    void answerWith(Answer answer, const std::string& productName, const std::string& message);
    void dispatch(int kind, const StoreProduct& product, const std::vector<StoreProduct>& products,
                  const std::string& message, bool flag);

    PurchaseListener* mListener = nullptr;
    std::vector<std::string> mCalls;
    std::vector<StoreProduct> mWaitingSuccesses;
    std::vector<std::string> mProducts;
    Answer mAnswer = Answer::None;
    std::string mAnswerMessage;
    Answer mOnce = Answer::None;
    std::string mOnceMessage;
    bool mUnanswered = false;
    std::string mUnansweredName;
    std::string mLastName;
    unsigned long mGeneration = 0;
};

} // namespace stage
