#pragma once
// CGLPickupCheckDevice: tells a worker where the next load to pick up waits. The devices linked on
// its "DeliveryDeviceConnect1" port are looked at in turn, from where the last search left off;
// the first that holds a load is named and the next search starts after it.
#include <vector>

#include "core/GLElement.h"

class CLinkInfo;

class CGLPickupCheckDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLPickupCheckDevice)
public:
    static constexpr const char* kPort = "DeliveryDeviceConnect1";
    static constexpr const char* kDefaultsSection = "GLPickupCheckDevice";
    enum : int { kContextMenuPopup = 123 };

    CGLPickupCheckDevice() = default;
    // A device at that place with that name and number: barcode "barcode001", 1 m each way,
    // colour 1 (0.6, 0.2, 0.6), colour 2 (0.4, 0.2, 0.6), then Init.
    CGLPickupCheckDevice(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    ~CGLPickupCheckDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    // Version 1, the search from the first link and, unless Ctrl is held, the settings file's defaults.
    int Init() override;
    bool IsSteppable() override { return false; }
    // "PICKUP_CHECK_DEVICE_" and four digits of the shared instance count, at the origin.
    CGLElement* CreateInstance() override;
    // Runs one search (its answer unused): 1.
    BOOL Reset() override;
    // The element's record, the version, the size and colour 1 (blue, green, red); the next search
    // starts at the first link afterwards.
    void Serialize(CArchive& ar) override;
    // A box of 0.9 length, 0.95 height and 0.9 width in colour 1 under a plate in colour 2.
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    // The element's list without colour 3 and the form, with "BarCode" and "Destination".
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Search -------------------------------------------------------------------------------
    // TRUE with the name of the next linked device that holds a load (the search then goes on after
    // it); FALSE when none does (the search stays where it was).
    virtual BOOL FindNextLoadedDevice(CString& name);

private:
    int m_nVersion = 1;
    CLinkInfo* m_pickupCursor = nullptr;  // a link record of the port, not owned; null: the first link
};
