/*
 * Provides the one process-wide sink, built on the first call.
 */
#include "stage/system/UrlSink.h"

namespace stage {

UrlSink& UrlSink::instance() {
    static UrlSink sink;
    return sink;
}

} // namespace stage
