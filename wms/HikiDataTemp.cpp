/*
 * Deletes the objects still in the list on destruction and archives nothing.
 */
#include "wms/HikiDataTemp.h"

KX_IMPLEMENT_SERIAL(CHikiDataTemp, CObject, VERSIONABLE_SCHEMA | 1)

CHikiDataTemp::~CHikiDataTemp() {
    while (!m_list.IsEmpty()) delete m_list.RemoveHead();
}

void CHikiDataTemp::Serialize(CArchive& /*ar*/) {}
