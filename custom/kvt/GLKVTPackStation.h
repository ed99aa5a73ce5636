#pragma once
// CGLKVTPackStation: the packing table beside a chute terminal of the KVT sorting line, a
// temporary-placement area that holds the box the terminal fills, or a placeholder box while an
// empty box is on its way. When the filled box is complete the station asks a job manager to carry
// it away (busy from then on) and hands the box to its next device once that has room.
//
// Partners by port: "ControlConnect1" its chute terminal (which links itself to the station),
// "JobRequestConnect1" the job managers that carry boxes away, chosen by the job-request group.
//
// Files: GLKVTPackStation.cpp (construction, record, loads, request, step, points, drawing),
// GLKVTPackStationSheet.cpp (sheet, parameter list, settings-file defaults, pop-up).
#include "devices/buffers/GLKarioki.h"

class CGLKVTTerminal;
struct ProfileTarget;

// The settings-file keys of a table of the line: "Length", "Height", "Width", then colours 1 and 2.
void ProfileSyncTableKeys(const ProfileTarget& t, CGLElement* e);

class CGLKVTPackStation : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLKVTPackStation)
public:
    static constexpr const char* kNamePrefix = "KVT_PACK_STATION_";
    static constexpr const char* kStationDefaultsSection = "Sorter PackStation";
    static constexpr int kStationTypeCode = 131;
    static constexpr int kStationPopup = 80;

    // The serial factory's station: the area's Init, then the station's.
    CGLKVTPackStation();
    // The add command's station at a clicked point.
    CGLKVTPackStation(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLKVTPackStation; }

    // ---- Element operations --------------------------------------------------------------------
    // Size 1.2 x 0.1 x 1.2, colours, one place, not busy; then the type's stored defaults unless
    // Ctrl is held.
    int Init() override;
    // The area's record, then one integer (the station's version; skipped when read).
    void Serialize(CArchive& ar) override;
    int GetTypeCodeEx() override { return kStationTypeCode; }
    // The area takes the load; a taken load sits at the station's origin.
    BOOL AcceptLoad(CGLElement* load) override;
    // A real load (no placeholder box) is held.
    BOOL HasLoad() override;
    // The area's take-out by barcode; a taken load ends the busy state.
    CGLElement* FindChildByName(CString name) override;
    // The area's take-out of the next load; a taken load ends the busy state.
    int TakeNextLoad(CObject*& out) override;
    BOOL Reset() override;
    // A reserved case: a placeholder with its reservation mark waits on the table for its box.
    int HasReservedCase() override { return HasMarkedPlaceholder(); }
    // The box goes on to the next device once that has room for its length; then the area's step.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // The top centre of the table; the take-out and put-in points 0.3 m beyond its edge on the
    // side the output and input directions name (0 front, the -x end; 1 right, +z; 2 left).
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // The station's origin in the world.
    float GetWorldX() override;
    float GetWorldY() override;
    float GetWorldZ() override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int HasDefaultParameters() override { return 1; }
    // 1 writes the type's defaults (section "Sorter PackStation"), 0 reads them.
    void SyncDefaultParameters(int write) override { ExchangeDefaults(write); }
    CString FormatFloat(float value) override;
    void WriteDefaults(const char* section, const char* path) override;
    void ReadDefaults(const char* section, const char* path) override;

    // ---- The station's own operations, in slot order -------------------------------------------
    // The first terminal that linked itself to the station on "ControlConnect1"; null when none.
    virtual CGLKVTTerminal* FindTerminal();
    // 1 while the carry-away request runs and a real box is on the table.
    virtual int IsBusy();
    // The carry-away request for the box: busy from now on; the first job manager on
    // "JobRequestConnect1" that serves the station's job-request group receives it. Nothing is
    // sent, and the station stays free, while no real box is on the table.
    virtual void SendJobRequest(int unused);
    // The box on the table: the first held load that is no placeholder; null when none.
    virtual CGLElement* GetBox();

    int IsBusyFlagSet() const { return m_bBusy; }
    // 1 when a held placeholder carries its reservation mark.
    int HasMarkedPlaceholder();
    // Reads (0) or writes (non-zero) the type's defaults; a settings file created now is written.
    void ExchangeDefaults(int write);

    int m_nPackVersion = 1;
    int m_bBusy = 0;
    // The size when the sheet was opened (not archived).
    float m_fOldWidth = 0, m_fOldLength = 0, m_fOldHeight = 0;

private:
    // The put-in or take-out point of a direction.
    void DirectionPoint(int direction, float* x, float* y, float* z);
};
