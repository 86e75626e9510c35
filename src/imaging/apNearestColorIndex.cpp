#include "imaging/apNearestColorIndex.h"

#include "imaging/apRGBNearestColorIndex.h"

namespace {

TRGBNearestColorIndex g_portableService;
INearestColorIndex* g_service = &g_portableService;

} // namespace

void SetNearestColorIndex(INearestColorIndex* service) {
    g_service = service != nullptr ? service : &g_portableService;
}

INearestColorIndex& NearestColorIndex() {
    return *g_service;
}
