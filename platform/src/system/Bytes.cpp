#include "stage/system/Bytes.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace stage {

Bytes::Bytes(const Bytes& other) {
    assign(other.begin(), other.end());
}

Bytes& Bytes::operator=(const Bytes& other) {
    if (this != &other) {
        assign(other.begin(), other.end());
    }
    return *this;
}

Bytes::Bytes(Bytes&& other) noexcept
    : mData(std::move(other.mData)), mSize(std::exchange(other.mSize, 0)),
      mCapacity(std::exchange(other.mCapacity, 0)) {}

Bytes& Bytes::operator=(Bytes&& other) noexcept {
    if (this != &other) {
        mData = std::move(other.mData);
        mSize = std::exchange(other.mSize, 0);
        mCapacity = std::exchange(other.mCapacity, 0);
    }
    return *this;
}

void Bytes::reserve(size_t capacity) {
    if (capacity > mCapacity) {
        grow(capacity);
    }
}

void Bytes::resize(size_t size) {
    if (size > mCapacity) {
        grow(std::max(size, 2 * mCapacity));
    }
    mSize = size;
}

void Bytes::push_back(uint8_t byte) {
    if (mSize == mCapacity) {
        grow(std::max<size_t>(16, 2 * mCapacity));
    }
    mData[mSize++] = byte;
}

void Bytes::assign(const uint8_t* first, const uint8_t* last) {
    const auto size = static_cast<size_t>(last - first);
    if (size > mCapacity) {
        // The old bytes are not kept: a fresh block of the size, no copy of them.
        mData.reset(new uint8_t[size]);
        mCapacity = size;
    }
    if (size > 0) {
        std::memmove(mData.get(), first, size);
    }
    mSize = size;
}

void Bytes::grow(size_t capacity) {
    std::unique_ptr<uint8_t[]> larger(new uint8_t[capacity]);
    if (mSize > 0) {
        std::memcpy(larger.get(), mData.get(), mSize);
    }
    mData = std::move(larger);
    mCapacity = capacity;
}

} // namespace stage
