/*
 * Applies a preset's values to a job manager and adds one integer to its saved record. The preset
 * is held by reference, so it must outlive the manager.
 */
#include "logic/jobs/PresetJobManager.h"

#include <cstdint>

#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"
#include "core/doc/KorvexDoc.h"

int CPresetJobManager::Init() {
    m_nPresetVersion = m_preset.presetVersion;
    SetEmployeeCode(m_preset.employeeCode);
    SetJobArea(m_preset.jobArea);
    SetJobType(m_preset.jobType);
    SetJobProcess(m_preset.jobProcess);
    if (m_preset.pickingType) m_strPickingType = m_preset.pickingType;
    SetManForm(m_preset.manForm);
    SetDimensions(m_preset.length, m_preset.width, m_preset.height);
    return 0;
}

void CPresetJobManager::Serialize(CArchive& ar) {
    // The base record comes first in both directions, since the integer follows it.
    CGLJobManager::Serialize(ar);
    SerializePresetVersion(ar);
}

int CPresetJobManager::SerializePresetVersion(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << int32_t(m_nPresetVersion);
        return m_nPresetVersion;
    }
    // The integer must be read to keep the archive in step, but m_nPresetVersion is left as the
    // preset set it.
    const int read = ReadRecordInt(ar);
    if (CKorvexDoc* document = RecordDocument(ar)) SetDocument(document);
    return read;
}
