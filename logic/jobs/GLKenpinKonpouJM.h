#pragma once
// CGLKenpinKonpouJM: the inspection and packing job manager preset. It carries a time table file
// ("KenpinKonpou.dat") that the workers ask for the time of unpacking a load type: column 0 the
// type, column 3 the seconds, column 4 "0" when the time is per piece (else for the whole job);
// the first row of a type counts.
#include "logic/batch/BatchFileReader.h"
#include "logic/jobs/PresetJobManager.h"

class CGLKenpinKonpouJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLKenpinKonpouJM)
public:
    static constexpr const char* kDefaultTimeFile = "KenpinKonpou.dat";
    CGLKenpinKonpouJM();
    CGLElement* CreateInstance() override { return new CGLKenpinKonpouJM; }

    int Init() override;
    // The job manager's record, the preset version (2), the time file's name and its table.
    void Serialize(CArchive& ar) override;
    // Answers 1 and changes nothing: queue and workers stay as they are.
    BOOL Reset() override { return 1; }
    // The file reset: the default file name, the table emptied and marked not loaded.
    void GetDataFilePath() override;
    void BuildParameterList(CPtrList* list) override;
    // The modal sheet; on OK the chosen form, the linked workers' manager names, a new frame capture
    // and, while the table is not loaded, the time file read. Answers 1 on OK, 0 otherwise.
    int EditProperties() override;

    // One line of the time table, added as if read from the file (filed under column 0).
    void AddUnpackRow(const CString& line);
    // Reads the time file into the table (indexed by column 0); marks it loaded on success.
    bool LoadTimeFile();
    // The time of the first row of the type: column 3 in seconds, multiplied by the count when
    // column 4 is the text "0", else taken once (also without a column 4). No row: 0.
    virtual float QueryJobTime(const CString& type, int count);

    const CString& GetTimeFileName() const { return m_strKenpinKonpouFile; }
    void SetTimeFileName(const CString& name) { m_strKenpinKonpouFile = name; }
    const CBatchFileReader& GetTimeTable() const { return m_readerKenpinKonpou; }
    bool IsTimeTableLoaded() const { return m_bDataFile0Loaded != 0; }

private:
    CBatchFileReader m_readerKenpinKonpou;
    CString m_strKenpinKonpouFile = kDefaultTimeFile;
};
