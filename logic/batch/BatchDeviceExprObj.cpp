/*
 * Stores and loads one program instruction as three 32-bit numbers, which loading must read in the
 * order they were written.
 */
#include "logic/batch/BatchDeviceExprObj.h"

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CBatchDeviceExprObj, CObject, VERSIONABLE_SCHEMA | 2)

void CBatchDeviceExprObj::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nVersion) << int32_t(m_nOp) << int32_t(m_nTerm);
        return;
    }
    int32_t version = 0, op = 0, term = 0;
    ar >> version >> op >> term;
    m_nOp = op, m_nTerm = term;
}
