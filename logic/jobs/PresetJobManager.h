#pragma once
// What the preset job managers share: the values a preset gives a new job manager, and the one
// integer each preset adds to the job manager's record. A preset class derives from
// CPresetJobManager with its values; its runtime class names CGLJobManager as its base.
#include "fw/Archive.h"
#include "logic/jobs/GLJobManager.h"

struct JobManagerPreset {
    int presetVersion;
    const char* employeeCode;
    const char* jobArea;
    const char* jobType;
    const char* jobProcess;
    const char* pickingType;  // null keeps the job manager's
    int manForm;
    float length, width, height;
};

class CPresetJobManager : public CGLJobManager {
public:
    explicit CPresetJobManager(const JobManagerPreset& preset) : m_preset(preset) { CPresetJobManager::Init(); }

    // The preset's codes, form and size (everything else keeps the job manager's defaults).
    int Init() override;
    // The job manager's record, then the preset's version; reading skips the integer whatever it
    // holds and sets the manager's document from the archive.
    void Serialize(CArchive& ar) override;

protected:
    // The integer after the job manager's record (written: the preset's version); answers the
    // integer read.
    int SerializePresetVersion(CArchive& ar);

    const JobManagerPreset& m_preset;
    int m_nPresetVersion = 1;
};
