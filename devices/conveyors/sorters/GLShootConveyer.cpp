#include "devices/conveyors/sorters/GLShootConveyer.h"

#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLShootConveyer, CGLConveyer, VERSIONABLE_SCHEMA | 2)

void CGLShootConveyer::Serialize(CArchive& ar) {
    // Read before the conveyor's part: the schema is handed out once per object.
    const unsigned schema = ar.IsStoring() ? 2u : ar.GetObjectSchema();
    if (!UsesCurrentRecordLayout(ar)) {
        // The old layout: the load limit first, then the conveyor's fields.
        if (ar.IsStoring()) {
            ar << int32_t(m_nBoxLimit);
        } else {
            int32_t limit;
            ar >> limit;
            m_nBoxLimit = limit;
        }
        CGLConveyer::Serialize(ar);
        return;
    }
    CGLConveyer::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(kRecordVersion) << int32_t(m_nBoxLimit) << int32_t(GetForm()) << int32_t(m_nPendingCount);
        return;
    }
    // Chutes saved by this program before they had their own part carry schema 1 and end with the
    // conveyor's fields.
    if (schema == 1) return;
    int32_t version, limit;
    ar >> version >> limit;
    m_nShootVersion = version;
    m_nBoxLimit = limit;
    if (version > 1) {
        int32_t form;
        ar >> form;
        SetForm(form);
    }
    if (version > 2) {
        int32_t pending;
        ar >> pending;
        m_nPendingCount = pending;
    }
}
