#include "platform/render/VirtualCamera.h"

// Only data for now; the source file keeps the one-pair-per-class layout.
