#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace stage {

// A file's bytes as read. Growing leaves the new bytes unset, for the read to fill, and copying or freeing
// the buffer is one block operation: no step is taken per byte, in any build.
class Bytes {
public:
    Bytes() = default;
    Bytes(const Bytes& other);
    Bytes& operator=(const Bytes& other);
    Bytes(Bytes&& other) noexcept;
    Bytes& operator=(Bytes&& other) noexcept;
    ~Bytes() = default;

    size_t size() const { return mSize; }
    bool empty() const { return mSize == 0; }
    uint8_t* data() { return mData.get(); }
    const uint8_t* data() const { return mData.get(); }
    uint8_t& operator[](size_t index) { return mData[index]; }
    const uint8_t& operator[](size_t index) const { return mData[index]; }
    uint8_t* begin() { return mData.get(); }
    uint8_t* end() { return mData.get() + mSize; }
    const uint8_t* begin() const { return mData.get(); }
    const uint8_t* end() const { return mData.get() + mSize; }

    // Room for this many bytes with no further allocation.
    void reserve(size_t capacity);
    // Bytes past the old size are unset until written.
    void resize(size_t size);
    void push_back(uint8_t byte);
    void assign(const uint8_t* first, const uint8_t* last);

private:
    void grow(size_t capacity);

    std::unique_ptr<uint8_t[]> mData;
    size_t mSize = 0;
    size_t mCapacity = 0;
};

} // namespace stage
