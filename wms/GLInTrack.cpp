#include "wms/GLInTrack.h"

#include "view/ViewElementOperation.h"

KX_IMPLEMENT_DYNAMIC(CGLInTrack, CGLElement)

namespace {
const ViewElementOperation kEditArrivals(33112, "CGLInTrack",
                                         [](CGLElement* e) { static_cast<CGLInTrack*>(e)->EditArrivals(); });
} // namespace
