#pragma once
// CGLEntryPalletizeJM: the job manager preset that serves the entry palletizing stations. A
// station's request starts a job at once on an idle worker (else it waits for the next worker
// asking for its next job), and the job is pointed at the requesting station.
#include "logic/jobs/PresetJobManager.h"

class CGLEntryPalletizeJM : public CPresetJobManager {
    KX_DECLARE_SERIAL(CGLEntryPalletizeJM)
public:
    CGLEntryPalletizeJM();
    CGLElement* CreateInstance() override { return new CGLEntryPalletizeJM; }

    // The head idle worker starts the job now; without one the request is queued (the load is not
    // used).
    void RequestJob(CString requester, CString location, int jobFile, CGLElement* load) override;
    // Binds the requester, the location and the station the job is for ("ENTRY_PALLETIZE_STATION_"
    // and the requester name's last two characters), then hands job file 1, 2 or 3 to the worker.
    int StartJob(CGLElement* worker, CString requesterName, CString location, int kind) override;
    // The named worker takes the next waiting request, or goes home with job file 3.
    void OnJobLog(CString name) override;
    void BuildParameterList(CPtrList* list) override;
    // The manager's body with the half-size copy on top, after its view position is recorded; no
    // data-file markers and no help links.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The manager's own sheet: codes, job files 1 to 3, size, texts, colour, the five forms it offers
    // and the job command page (modeless).
    int EditProperties() override;
    // The job manager's apply, with the form chosen on this sheet kept.
    int ApplyProperties() override;
};
