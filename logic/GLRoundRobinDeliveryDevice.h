#pragma once
// CGLRoundRobinDeliveryDevice: shares deliveries among the devices linked on its
// "DeliveryDeviceConnect1" port, each in turn. A worker asks it for the device a load goes to
// next: the next linked device that suits the load's group and has room for it. Conveyors serve
// only the group of their GroupNo; other devices serve every group. Each group keeps its own turn.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "logic/DeliveryCursor.h"

class CLinkInfo;

class CGLRoundRobinDeliveryDevice : public CGLElement {
    KX_DECLARE_SERIAL(CGLRoundRobinDeliveryDevice)
public:
    static constexpr const char* kPort = "DeliveryDeviceConnect1";
    static constexpr const char* kDefaultsSection = "RoundRobin Delivery";
    enum : int { kContextMenuPopup = 48 };

    CGLRoundRobinDeliveryDevice() = default;
    // A device at that place with that name and number: barcode "barcode001", 1 m each way,
    // colour 1 (0.2, 0.2, 0.6), then Init.
    CGLRoundRobinDeliveryDevice(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    ~CGLRoundRobinDeliveryDevice() override;

    // ---- Element operations -------------------------------------------------------------------
    // Version 1 and, unless Ctrl is held, the defaults of the settings file.
    int Init() override;
    bool IsSteppable() override { return false; }
    // "Round _Robin_" and four digits of the shared instance count, at the origin.
    CGLElement* CreateInstance() override;
    // 1; the turns are kept.
    BOOL Reset() override;
    // The element's record, the version, the size and colour 1 (blue, green, red).
    void Serialize(CArchive& ar) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    int EditProperties() override;
    // The element's list without colours 2 and 3 and the form, with "BarCode" and "Destination".
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Turns --------------------------------------------------------------------------------
    // The device the load of group key goes to: TRUE with its name; FALSE when no linked device
    // suits the key, or (name "") when none that suits has room now. The group's turn moves one
    // suitable link past where the search started, whichever device was chosen.
    virtual BOOL ChooseDeliveryDevice(CGLElement* load, CString& name, int key);
    // The first link of the port whose device suits key; null when none does.
    CLinkInfo* FirstSuitablePosition(int key);
    // The next link after link, wrapping to the first, whose device suits key; null for no link.
    CLinkInfo* NextSuitablePosition(int key, CLinkInfo* link);
    // Whether a device serves loads of group key.
    static bool Suits(CGLElement* device, int key);
    int GetCursorCount() const { return int(m_cursors.size()); }

private:
    // The port's links in order.
    std::vector<CLinkInfo*> PortLinks();
    CDeliveryCursor* FindCursor(int key);

    int m_nVersion = 1;
    std::vector<std::unique_ptr<CDeliveryCursor>> m_cursors;  // one per group key met, not stored
};
