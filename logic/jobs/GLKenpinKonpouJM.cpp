/*
 * Keeps a table of unpacking times on top of the job manager preset. Rows enter it from the time
 * file, from single lines or from the model archive, and QueryJobTime answers from the first row
 * filed under a type. LoadTimeFile is what marks the table as loaded; rows from the other two
 * sources leave that mark alone.
 */
#include "logic/jobs/GLKenpinKonpouJM.h"

#include <cstdint>
#include <cstdlib>

#include "core/CommonParameters.h"
#include "core/ParameterList.h"
#include "core/doc/ModelFolder.h"
#include "devices/loads/RecordLayout.h"
#include "fw/ArchiveReads.h"
#include "fw/StringArrayObject.h"

KX_IMPLEMENT_SERIAL(CGLKenpinKonpouJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {2, "00000001", "00", "0", "00", nullptr, 0, 0.8f, 1.0f, 1.0f};
} // namespace

CGLKenpinKonpouJM::CGLKenpinKonpouJM() : CPresetJobManager(kPreset) { CGLKenpinKonpouJM::Init(); }

int CGLKenpinKonpouJM::Init() {
    CPresetJobManager::Init();
    SetColor1(0.4f, 0.4f, 0.3f);
    m_strKenpinKonpouFile = kDefaultTimeFile;
    return 0;
}

void CGLKenpinKonpouJM::Serialize(CArchive& ar) {
    CGLJobManager::Serialize(ar);
    if (ar.IsStoring()) {
        SerializePresetVersion(ar);
        ar << m_strKenpinKonpouFile;
        m_readerKenpinKonpou.Serialize(ar);
        return;
    }
    // A version 1 record ends here and leaves name and table as they were. The table is cleared
    // before reading so that earlier rows cannot mix with the archived ones.
    if (SerializePresetVersion(ar) > 1) {
        m_strKenpinKonpouFile = ReadRecordText(ar);
        m_readerKenpinKonpou.Clear();
        m_readerKenpinKonpou.Serialize(ar);
    }
}

void CGLKenpinKonpouJM::GetDataFilePath() {
    m_strKenpinKonpouFile = kDefaultTimeFile;
    m_bDataFile0Loaded = 0;
    m_readerKenpinKonpou.Clear();
}

void CGLKenpinKonpouJM::AddUnpackRow(const CString& line) {
    CStringArray fields;
    SplitBatchLine(line.str(), fields);
    CStringArrayObject record(fields);
    CObList records;
    records.AddTail(&record);
    m_readerKenpinKonpou.AddRecords(&records, 0);
}

bool CGLKenpinKonpouJM::LoadTimeFile() {
    // The old rows go first, so they are lost even when the read fails.
    m_readerKenpinKonpou.Clear();
    // A name without a folder is the model's, as every file a model names.
    if (!m_readerKenpinKonpou.ReadFile(ModelFilePath(m_pDocument, m_strKenpinKonpouFile), 0)) return false;
    m_bDataFile0Loaded = 1;
    return true;
}

float CGLKenpinKonpouJM::QueryJobTime(const CString& type, int count) {
    const std::vector<const CBatchFileReader::Record*> rows = m_readerKenpinKonpou.GetRecords(type);
    if (rows.empty()) return 0.0f;
    const CStringArray& row = *rows.front();
    // A column the row lacks reads as empty: no time, or a time for the whole job.
    const float time = row.GetSize() > 3 ? static_cast<float>(std::atof(row[3].c_str())) : 0.0f;
    // With 12 in column 3 and a count of 5, a "0" in column 4 gives 60; "1", "00" or no column 4
    // gives 12.
    return row.GetSize() > 4 && row[4] == "0" ? time * static_cast<float>(count) : time;
}

void CGLKenpinKonpouJM::BuildParameterList(CPtrList* list) {
    // The job manager's list without the worker form and the cage type.
    CGLJobManager::BuildParameterList(list);
    for (const char* name : {"ManForm", "KagoType"}) RemoveParameter(list, name);
}
