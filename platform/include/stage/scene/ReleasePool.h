#pragma once

#include <cstddef>
#include <vector>

namespace stage {

class Counted;

// Holds the counts handed over by `autorelease`. The runtime drains it as the last step of every frame, so an
// object created and never attached dies at the end of the frame it was made in (or of the next frame when it
// was made between frames).
class ReleasePool {
public:
    static ReleasePool& instance();

    void add(Counted* object);
    // Releases everything held, including what is autoreleased while draining.
    void drain();
    size_t size() const { return mObjects.size(); }
    bool holds(const Counted* object) const;

private:
    ReleasePool() = default;
    std::vector<Counted*> mObjects;
};

} // namespace stage
