#pragma once

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace stage {

// Ordered list of counted objects that holds a count on each: retains on insert, releases on erase, clear and
// destruction. Null pointers are not stored.
template <typename T>
class RetainVector {
public:
    using const_iterator = typename std::vector<T*>::const_iterator;

    RetainVector() = default;
    RetainVector(std::initializer_list<T*> items) {
        for (T* item : items) {
            pushBack(item);
        }
    }
    RetainVector(const RetainVector& other) : mItems(other.mItems) {
        for (T* item : mItems) {
            item->retain();
        }
    }
    RetainVector(RetainVector&& other) noexcept : mItems(std::move(other.mItems)) { other.mItems.clear(); }
    RetainVector& operator=(const RetainVector& other) {
        if (this != &other) {
            RetainVector copy(other);
            swap(copy);
        }
        return *this;
    }
    RetainVector& operator=(RetainVector&& other) noexcept {
        if (this != &other) {
            clear();
            mItems = std::move(other.mItems);
            other.mItems.clear();
        }
        return *this;
    }
    ~RetainVector() { clear(); }

    void pushBack(T* item) {
        if (item == nullptr) {
            return;
        }
        item->retain();
        mItems.push_back(item);
    }
    // Out of range is a no-op.
    void erase(size_t index) {
        if (index >= mItems.size()) {
            return;
        }
        T* item = mItems[index];
        mItems.erase(mItems.begin() + static_cast<std::ptrdiff_t>(index));
        item->release();
    }
    // Removes the first occurrence; false when absent.
    bool eraseObject(const T* item) {
        for (size_t i = 0; i < mItems.size(); ++i) {
            if (mItems[i] == item) {
                erase(i);
                return true;
            }
        }
        return false;
    }
    void clear() {
        // Detach the list first: a destructor run by a release may look at this vector.
        std::vector<T*> items;
        items.swap(mItems);
        for (T* item : items) {
            item->release();
        }
    }
    void swap(RetainVector& other) noexcept { mItems.swap(other.mItems); }

    size_t size() const { return mItems.size(); }
    bool empty() const { return mItems.empty(); }
    T* at(size_t index) const { return index < mItems.size() ? mItems[index] : nullptr; }
    T* operator[](size_t index) const { return mItems[index]; }
    T* front() const { return mItems.empty() ? nullptr : mItems.front(); }
    T* back() const { return mItems.empty() ? nullptr : mItems.back(); }
    bool contains(const T* item) const { return indexOf(item) >= 0; }
    // -1 when absent.
    long indexOf(const T* item) const {
        for (size_t i = 0; i < mItems.size(); ++i) {
            if (mItems[i] == item) {
                return static_cast<long>(i);
            }
        }
        return -1;
    }
    const std::vector<T*>& raw() const { return mItems; }

    const_iterator begin() const { return mItems.begin(); }
    const_iterator end() const { return mItems.end(); }

private:
    std::vector<T*> mItems;
};

} // namespace stage
