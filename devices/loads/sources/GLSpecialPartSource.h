#pragma once
// CGLSpecialPartSource: the source that unloads cartons filled from data, one at a time, to its
// next device as soon as it has room. An in-track on "ControlConnect1" hands it truck files (one
// line a kind of carton), an order scheduler the order files of the document's order database; it
// keeps the cartons in its own waiting list (stored with the model) and tells the in-track when the
// last one has left. The elements linked on "ControlConnect1" (a truck model) are shown while
// cartons wait.
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"
#include "fw/String.h"

class CDenpyou;
class CElementLoadTracker;
class CGLBoxOfCarton;
class COrderData;
class COrderSection;

class CGLSpecialPartSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLSpecialPartSource)
public:
    static constexpr const char* kNamePrefix = "SP_PART_SOURCE_";
    static constexpr const char* kDefaultsSection = "Special Part Source";
    static constexpr int kRecordVersion = 4;
    // The most cartons one line of a truck file or one order line makes: a line asking for more is
    // left out (with an event line and the file's message), the other lines are read.
    static constexpr int kMaxCartonsPerLine = 10000;

    CGLSpecialPartSource();
    CGLSpecialPartSource(float x, float y, float z, const CString& name, int number, CKorvexDoc* document);
    ~CGLSpecialPartSource() override;
    CGLSpecialPartSource(const CGLSpecialPartSource&) = delete;
    CGLSpecialPartSource& operator=(const CGLSpecialPartSource&) = delete;

    // ---- Element operations -------------------------------------------------------------------
    // The element record, then version 4, the carton colour (blue, green, red), the data file name,
    // three reserved values, the waiting cartons (from version 3) and their translucency (4).
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    // The origin of the source's frame in the world.
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override { GetPosition(x, y, z); }
    void GetCenterPosition(float* x, float* y, float* z) override { GetPosition(x, y, z); }
    int Init() override;
    // Deletes the waiting cartons and forgets the data file name.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // A new source "SP_PART_SOURCE_" + five digits of the source's own creation count, numbered with
    // the class's count, at the origin and in no document.
    CGLElement* CreateInstance() override;
    // Releases the head carton when the next device has room for it (at most one a sub-step).
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    bool IsSteppable() override { return true; }
    int EditProperties() override;  // GLSpecialPartSourceProperties.cpp
    void Copy(CGLElement* target) override;
    void RemoveReference(CGLElement* element) override;
    // A paste keeps no carton read with the source (they are not in the model): the list lets go.
    void DropDeletedReferences(const CElementLoadTracker& tracker) override;
    // Builds the cartons of the order sections that name the source (GLSpecialPartSourceOrders.cpp):
    // 1 when cartons were queued, -1 when the order was taken but queued none (nothing to wait
    // for), 0 when it could not be read.
    int ReadDataFile(CString path) override;
    void SyncDefaultParameters(int write) override;  // section "Special Part Source"
    int HasDefaultParameters() override { return 1; }

    // ---- The source's own operations ----------------------------------------------------------
    virtual void SetBarcodeText(CString text) { SetBarcode(text); }
    virtual void SetCurrentDestination(CString text) { m_strCurrentDestination = text; }
    virtual CString GetCurrentDestination() { return m_strCurrentDestination; }
    virtual float ParseFloatText(CString text);
    virtual CString FormatFloatText(float value);
    virtual void WriteDefaultParameters(CString section, CString file);
    virtual void ReadDefaultParameters(CString section, CString file);
    virtual void UpdateWorldPosition(DrawingView* view);

    // Reads the truck file (a folder and file name joined by "\"; an empty or relative folder is
    // the model's) and appends its cartons to those waiting. FALSE, after message 507 and a notice
    // to the in-track, when the file cannot be opened; the cartons already waiting stay. Message
    // 507 also follows a file with lines left out for their counts (the other lines' cartons wait).
    BOOL LoadTruckFile(const CString& path);
    // The cartons of one line of a truck file, appended to the waiting list; the number built, or
    // -1 (after an event line) for a line whose carton count or total is beyond what is made.
    int AddCartonsFromRecord(const CString& baseName, const CString& line);
    // The cartons of the order's sections that name the source (false when the order could not be
    // read through; the cartons built before stay).
    bool ReadOrderSections(const CString& name);
    // The arrival-section texts of the line that are not empty: route, destination, barcode and
    // sort code.
    void ApplyOrderLineTexts(CGLBoxOfCarton* carton, COrderData* line);
    // Every stock linked on "ControlConnect2" expects the order's lists.
    void NotifyStocksOfOrder(const CString& orderId, int count);

    bool HasWaitingLoads() const { return !m_lstWaitingLoads.IsEmpty(); }
    CObList& GetWaitingLoads() { return m_lstWaitingLoads; }
    CString GetDataFileName() const { return m_strDataFileName; }
    float GetLoadAlpha() const { return m_fLoadAlpha; }
    void SetLoadAlpha(float alpha) { m_fLoadAlpha = alpha; }
    void GetLoadColor(float& red, float& green, float& blue) const {
        red = m_fLoadRed, green = m_fLoadGreen, blue = m_fLoadBlue;
    }
    void SetLoadColor(float red, float green, float blue) { m_fLoadRed = red, m_fLoadGreen = green, m_fLoadBlue = blue; }
    int GetInstanceCounter() const { return m_nInstanceCounter; }
    void SetInstanceCounter(int counter) { m_nInstanceCounter = counter; }

private:
    void InitSource();
    // Every element linked on "ControlConnect1" shown or hidden.
    void ShowControlElements(int shown);
    // Deletes every waiting carton.
    void DeleteWaitingLoads();
    // The truck file's path as it is opened: a folder left empty or relative is the model's, and a
    // folder that does not hold the file gives way to the model's folder.
    CString ResolveTruckPath(const CString& path) const;
    // Reads one order line of a device pass into cartons; false stops the order (after its
    // message and the stop of the run).
    bool AddOrderLineCartons(COrderData* line, const CString& orderId, const CString& key, const CString& listTo,
                             const CString& listGroup, int slipMode, CDenpyou& slip, bool deviceIn,
                             CGLBoxOfCarton*& last);
    bool AddArrivalLineCartons(COrderData* line, const CString& orderId, const CString& key, CGLBoxOfCarton*& last);
    // An order line that would make more than kMaxCartonsPerLine cartons: true after its event line
    // and message 606; the line is left out and the order read on.
    bool RefuseOversizedOrderLine(COrderData* line);
    // The cartons of the quantity in units of the style (at least one, not yet queued). False after
    // message 508 or for a carton the product master cannot make: the caller queues those made and
    // stops the run.
    bool MakeProductCartons(const CString& product, int quantity, int style, std::vector<CGLBoxOfCarton*>& made);
    // Stops the run with the simulation error (the step ends there while the run goes).
    void StopRun();

    float m_fLoadAlpha = 1.0f;
    float m_fLoadRed = 0.6f, m_fLoadGreen = 0.2f, m_fLoadBlue = 0.2f;
    int m_nRecordVersion = kRecordVersion;
    CObList m_lstWaitingLoads{10};  // owned cartons, head released first
    int m_nInstanceCounter = 0;
    CString m_strDataFileName;
    CString m_strCurrentDestination = "UNKNOWN";
};
