#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "stage/store/PurchaseStore.h"

namespace Holvaren::Util::Purchase {

// The kind of purchase event handed to onPurchase.
enum class PurchaseType : int32_t {
    SUCCESS = 0,
    FAILURE = 1,
    CANCELED = 2,
    PRODUCT_REQUEST_SUCCESS = 3,
    PRODUCT_REQUEST_FAILURE = 4,
    RESTORED = 5,
    RESTORE_COMPLETE = 6,
};

// Listener base of the screens that sell: turns each event of the purchase package into one onPurchase call,
// followed by one debug line. The object that called initPurchase last receives the events; it unregisters
// itself when destroyed, and a purchase success that then finds no listener waits in the package for the next
// one.
class Purchase : public stage::PurchaseListener {
public:
    using Product = stage::StoreProduct;

    Purchase() = default;
    ~Purchase() override;
    Purchase(const Purchase&) = delete;
    Purchase& operator=(const Purchase&) = delete;

    // Initialises the package; once, at start-up.
    static void init();
    // Sets the package's debug switch and registers this object as its listener.
    void initPurchase(bool debug);
    void executePurchase(const std::string& name);
    // Asks for the product list; the answer comes as PRODUCT_REQUEST_SUCCESS or _FAILURE.
    void refresh();

    virtual void onPurchase(PurchaseType type, std::vector<Product> products, std::string message, bool flag);

    void onInitialized(bool ok) override;
    void onSuccess(const Product& product) override;
    void onFailure(const Product& product, const std::string& message) override;
    void onCanceled(const Product& product) override;
    void onRestored(const Product& product) override;
    void onProductRequestSuccess(const std::vector<Product>& products) override;
    void onProductRequestFailure(const std::string& message) override;
    void onRestoreComplete(bool ok, const std::string& message) override;
};

} // namespace Holvaren::Util::Purchase
