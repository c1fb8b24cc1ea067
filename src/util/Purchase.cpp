/*
 * Funnels the store package's separate callbacks into the one virtual onPurchase, so a derived
 * screen handles a single method and switches on the type. Requests go the other way, straight to
 * the PurchaseStore singleton, and their results come back later through the listener registered
 * by initPurchase.
 */
#include "util/Purchase.h"

#include "stage/system/Log.h"

namespace Holvaren::Util::Purchase {

Purchase::~Purchase() {
    // The store was given this raw pointer in initPurchase; left there, a later event would call a
    // destroyed object.
    stage::PurchaseStore::instance().removeListener(this);
}

void Purchase::init() {
    stage::PurchaseStore::instance().init();
}

void Purchase::initPurchase(bool debug) {
    stage::PurchaseStore& store = stage::PurchaseStore::instance();
    store.setDebug(debug);
    store.setListener(this);
}

void Purchase::executePurchase(const std::string& name) {
    stage::PurchaseStore::instance().purchase(name);
}

void Purchase::refresh() {
    stage::PurchaseStore::instance().refresh();
}

void Purchase::onPurchase(PurchaseType, std::vector<Product>, std::string, bool) {}

// The one callback that is not passed on to onPurchase.
void Purchase::onInitialized(bool) {}

void Purchase::onSuccess(const Product& product) {
    // A single product is wrapped in a one-element list, so handlers read products the same way
    // for every type.
    onPurchase(PurchaseType::SUCCESS, {product}, "", false);
    stage::Log::debug("IAP:onSuccess");
}

void Purchase::onFailure(const Product& product, const std::string& message) {
    onPurchase(PurchaseType::FAILURE, {product}, message, false);
    stage::Log::debug("IAP:onFailure");
}

void Purchase::onCanceled(const Product& product) {
    onPurchase(PurchaseType::CANCELED, {product}, "", false);
    stage::Log::debug("IAP:onCanceled");
}

void Purchase::onProductRequestSuccess(const std::vector<Product>& products) {
    onPurchase(PurchaseType::PRODUCT_REQUEST_SUCCESS, products, "", false);
    stage::Log::debug("IAP:onProductRequestSuccess");
}

void Purchase::onProductRequestFailure(const std::string& message) {
    onPurchase(PurchaseType::PRODUCT_REQUEST_FAILURE, {}, message, false);
    stage::Log::debug("IAP:onProductRequestFailure");
}

void Purchase::onRestored(const Product& product) {
    onPurchase(PurchaseType::RESTORED, {product}, "", false);
    stage::Log::debug("IAP:onRestored");
}

void Purchase::onRestoreComplete(bool ok, const std::string& message) {
    // Only this event gives the flag a meaning: it carries ok. The other events pass false.
    onPurchase(PurchaseType::RESTORE_COMPLETE, {}, message, ok);
    stage::Log::debug("IAP:onRestoreComplete");
}

} // namespace Holvaren::Util::Purchase
