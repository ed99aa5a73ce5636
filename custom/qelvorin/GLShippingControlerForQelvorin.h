#pragma once
// CGLShippingControlerForQelvorin: the shipping controller of a Qelvorin site. It reads the site's
// shipping work (consignments and their pallet counts) from the model's order file into five
// lists, one per picking mode, and hands it out to the picking-station controllers that ask. The
// site's picking-station and crane controllers are registered with it; the picking controllers
// reach the crane controller through it. It has no step of its own: once all its work is handed
// out it tells the order schedulers linked on "ControlConnect1".
#include "core/GLElement.h"
#include "fw/List.h"

enum class StaggerOffset;

class CShippingData;
struct ProfileTarget;

class CGLShippingControlerForQelvorin : public CGLElement {
    KX_DECLARE_SERIAL(CGLShippingControlerForQelvorin)
public:
    static constexpr const char* kNamePrefix = "CRANE_SHIPPING_MGR_";
    static constexpr const char* kIniSection = "Crane Shipping Mgr";
    static constexpr int kPopup = 128;
    static constexpr int kFormatVersion = 5;
    // The picking modes, each with its work list.
    enum Mode { kPreparation = 0, kFree = 1, kSorter = 2, kDirect = 3, kDirect2 = 4, kModeCount = 5 };

    CGLShippingControlerForQelvorin();
    ~CGLShippingControlerForQelvorin() override;
    CGLShippingControlerForQelvorin(const CGLShippingControlerForQelvorin&) = delete;
    CGLShippingControlerForQelvorin& operator=(const CGLShippingControlerForQelvorin&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // The element record, version 5, the preparation list, the free upper limit and the free list
    // (version 2 on), the sorter and direct lists (version 4 on), the direct-2 list (version 5).
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // Registered controllers and served devices are forgotten when the document removes them.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The work of the order under the key in the document's order database joins the lists.
    int ReadDataFile(CString key) override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Partners -------------------------------------------------------------------------------
    // A picking-station controller or a crane controller is registered (1); anything else is
    // refused (0).
    int RegisterController(CGLElement* element);
    // A new picking-station controller (linked "WorkerLink" both ways) or crane controller (linked
    // "ControlConnect1" both ways) beside this one, registered and in the document; null when
    // there is no document.
    CGLElement* CreatePickingController();
    CGLElement* CreateCraneController();
    // The first registered crane controller, or null.
    CGLElement* GetCraneController();
    // Two picking controllers on "WorkerLink" that use the same conveyor identifier are reported.
    void CheckConveyorIdentifiers();

    // ---- The work --------------------------------------------------------------------------------
    bool HasWork(int mode);
    // The first consignment of the preparation list, whole.
    bool TakeWork(CString& consignment, CString& quantity);
    // Up to maxCount pallets of the first consignment of the mode's list (1 to 4).
    bool TakePartialWork(int maxCount, CString& consignment, int& count, int mode);
    void ClearWorkLists();
    void ExchangeWorks(CArchive& ar);
    void ReportWorksWithoutConsignments();
    CListT<CShippingData*>* GetWorkList(int mode);
    int GetFreeUpperLimit() const { return m_nFreeUpperLimit; }
    void SetFreeUpperLimit(int limit) { m_nFreeUpperLimit = limit; }

    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);
    // "%-f" of the value.
    static CString FormatFloatText(float value);

private:
    void SyncDefaultKeys(const ProfileTarget& target);
    // Drops the records read back from an archive (they hold no consignment) from the list's head.
    void DropEmptyRecords(CListT<CShippingData*>& list);
    void NotifyWhenAllTaken();
    template <class T>
    CGLElement* AddControllerBeside(StaggerOffset stagger, const char* connection);
    void WakePickingControllers();

    CListT<CShippingData*> m_PreparationWorks;
    CListT<CShippingData*> m_FreeWorks;
    CListT<CShippingData*> m_SorterWorks;
    CListT<CShippingData*> m_DirectWorks;
    CListT<CShippingData*> m_Direct2Works;
    int m_nFreeUpperLimit = 0;
    int m_nVersion = kFormatVersion;
};
