#pragma once
// CGLSupplyPalletJM: the job manager preset for supplying pallets (work process "14"). Besides its
// start values it keeps its own parameter lists and its stored defaults ("General TM" and
// "General TM Worker" of the profile file).
#include "logic/jobs/PresetJobManager.h"

class CGLSupplyPalletJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLSupplyPalletJM)
public:
    static constexpr const char* kDefaultsSection = "General TM";
    static constexpr const char* kWorkerDefaultsSection = "General TM Worker";

    CGLSupplyPalletJM();
    CGLElement* CreateInstance() override { return new CGLSupplyPalletJM; }

    // The preset's start values and colour; unless Ctrl is held, the stored defaults are read.
    int Init() override;
    // The job manager's list, the common rows, then the preset's own entries (some names twice, as
    // the record of parameters has them).
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override { LoadSaveDefaults(write); }
    int HasDefaultParameters() override { return 1; }

    // The stored defaults: read (0) or written (1).
    virtual void LoadSaveDefaults(int save);
    virtual int GetPresetVersion() { return m_nPresetVersion; }
    virtual void SetPresetVersion(int version) { m_nPresetVersion = version; }
};
