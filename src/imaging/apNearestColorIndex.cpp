#include "imaging/apNearestColorIndex.h"

#include "imaging/apRGBNearestColorIndex.h"

namespace {

TRGBNearestColorIndex g_portableService;
INearestColorIndex* g_service = &g_portableService;

} // namespace

// One service for the whole process: the Windows program plugs in the
// platform's look-up at start, everything else keeps the portable one.
void SetNearestColorIndex(INearestColorIndex* service) {
    g_service = service != nullptr ? service : &g_portableService;
}

INearestColorIndex& NearestColorIndex() {
    return *g_service;
}
