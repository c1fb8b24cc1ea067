// Linked into every test program: the layer's default writable directory (what a test gets after
// Files::reset, or without setting one) is a folder of the build tree, never the home folder of whoever
// runs the tests.
#include <cstdlib>

namespace {

const bool kTestHome = [] {
    ::setenv("QEL_HOME", QEL_BINARY_DIR "/test-home/default", 1);
    return true;
}();

} // namespace
