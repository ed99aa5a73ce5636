#pragma once
// CGLShippingMgr: the shipping manager, which connects the document's ship schedule with the
// berths of the model. Its berths are temporary-placement areas linked on its "ControlConnect2"
// port; the part sinks at which shipped loads leave the model are linked on "ControlConnect1". In
// every step it hands due schedule entries the free berths; a load reaching a linked sink is booked
// on the slip of its route, and the berth is freed once that slip is complete. Worker scripts ask
// it for the berth of a route.
#include "core/GLElement.h"

struct ProfileTarget;
class CTrackInfoDB;

class CGLShippingMgr : public CGLElement {
    KX_DECLARE_SERIAL(CGLShippingMgr)
public:
    static constexpr const char* kNamePrefix = "SHIPPING_MGR_";
    static constexpr const char* kIniSection = "Shipping Mgr";
    static constexpr int kFormatVersion = 2;

    CGLShippingMgr();

    // ---- Element operations -------------------------------------------------------------------
    // The element part, then the format version (2); a record of version 1 or older carries one
    // more integer, which is skipped.
    void Serialize(CArchive& ar) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // Version 2, a box of 0.5 m each way in dark red, then the stored defaults unless Ctrl is held.
    int Init() override;
    // The manager keeps no run state of its own: nothing to reset.
    BOOL Reset() override { return 1; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // Due entries of the ship schedule get the free berths.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override { LoadOrSaveDefaults(write); }
    int HasDefaultParameters() override { return 1; }
    CGLElement* CreateInstance() override;

    // ---- The manager's own operations ---------------------------------------------------------
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaults(CString section, CString path);
    virtual void ReadDefaults(CString section, CString path);
    // Reads (flag 0) or writes the per-type defaults of the settings file.
    void LoadOrSaveDefaults(int write);

    // A load reached a sink linked on "ControlConnect1".
    void OnLoadShipped(CGLElement* load);
    // Books the load on the ship schedule and frees the berth when the booking completed its slip.
    void BookLoad(CGLElement* load);
    // Empties the route text of the berth area of that name (nothing for another element).
    void ReleaseBerth(const CString& berth);
    // The berth of the route from the ship schedule; "" when no entry has the route.
    CString GetBerthForRoute(const CString& route);
    BOOL HasDueSchedule();
    // Appends, in link order and once each, the names of the areas linked on "ControlConnect2"
    // that show no route; true when the list is not empty.
    bool CollectFreeBerths(CStringList& berths);
    void AssignBerths(const CStringList& berths);

private:
    CTrackInfoDB* GetSchedule();
    void SyncDefaultKeys(const ProfileTarget& target);

    int m_nVersion = kFormatVersion;
};

// Every shipping manager that links the element on its "ControlConnect1" port (the element's
// incoming links, in list order) is told of the load; nothing for a null element or load.
void NotifyShippingMgr(CGLElement* element, CGLElement* load);
