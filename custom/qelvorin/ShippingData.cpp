#include "custom/qelvorin/ShippingData.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CShippingData, CObject, VERSIONABLE_SCHEMA | 1)

void CShippingData::Serialize(CArchive& /*ar*/) {
    // The record keeps its class only: older programs read it the same way.
}
