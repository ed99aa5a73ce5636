/*
 * One sequence of calls serves loading and storing, so their field order agrees.
 */
#include "devices/storage/stores/CarrouselStratumState.h"

#include "devices/loads/RecordLayout.h"

void CCarrouselStratumState::Serialize(CArchive& ar) {
    RecordInt(ar, m_nState);
    RecordInt(ar, m_nSpan);
    RecordInt(ar, m_nStratum);
}
