#include "logic/BatchFileReader.h"

#include <cstdint>

#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CBatchFileReader, CObject, 1)

void CBatchFileReader::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(3);
        ar.WriteCount(0);
        ar << int32_t(m_nKeyField);
        return;
    }
    int32_t version = 0, keyField = 0;
    ar >> version;
    size_t records = ar.ReadCount();
    if (records != 0) throw CArchiveException(CArchiveException::badCount, "batch file records are not readable yet");
    ar >> keyField;
    m_nKeyField = keyField;
    m_Keys.RemoveAll();
}
