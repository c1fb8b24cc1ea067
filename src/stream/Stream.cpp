#include "stream/Stream.h"
