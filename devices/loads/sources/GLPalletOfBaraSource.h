#pragma once
// CGLPalletOfBaraSource: the source of pallets of loose goods. It makes one pallet at a time at a
// fixed interval, counted from the acceptance of the previous one, and offers it to its next
// device until it is taken. Every pallet takes the source's size, colour 1, form, carrier form,
// destination, barcode and load limits; a linked pallet ID manager gives it its barcode. With an
// order scheduler linked under "ControlConnect1" the source makes pallets only while it holds
// order lines, and each accepted pallet takes the head line. Workers and stations ask it for
// fresh pallets directly. It is drawn as a stack of four empty pallets.
//
// Its order-line operations and its shared form and colour rows serve the other load sources and
// loads as well; they use nothing of a source object but what is passed to them.
//
// The folding-container source derives from it: the members, the record part and the order of the
// class's own virtual operations below are shared with it.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/sources/LoadGenerationFiles.h"
#include "fw/Array.h"
#include "fw/List.h"

class COrderData;
class CParameterSheetBuilder;
struct ElementContextMenu;
struct ProfileTarget;

// One order line: ten texts, in this order: 0 order ID, 1 the key the record is filed under,
// 2 barcode, 3 destination, 4 assort code, 5 trace code, 6 option, 7 route, 8 product ID,
// 9 pack unit ("bara", "inner" or "outer").
class COrderLine : public CObject {
public:
    enum Text { ORDER_ID, KEY, BARCODE, DESTINATION, ASSORT_CODE, TRACE_CODE, OPTION, ROUTE, PRODUCT_ID, PACK_UNIT };
    CStringArray m_texts;
};

class CGLPalletOfBaraSource : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletOfBaraSource)
public:
    static constexpr int kCurrentVersion = 14;
    static constexpr const char* kLoadPrefix = "PALLET_OF_BARA_";
    static constexpr const char* kIniSection = "PalletOfBaraSource";

    CGLPalletOfBaraSource();
    ~CGLPalletOfBaraSource() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // A source paced by its interval alone sleeps between its loads: the sub-steps in between only
    // add to the accumulated time, replayed on waking.
    // Its time counts only while it has a next device: the element base wakes it before a change.
    void CatchUpIdleSteps(float dt, long long passes) override;
    void Draw(DrawingView* view, int forced, int solid) override;
    void Copy(CGLElement* target) override;
    // Hands out the pending pallet, or a new one, whatever the name; the pallet enters the document.
    CGLElement* FindChildByName(CString name) override;
    // A new pallet, entered in the document; the pending one stays.
    CGLElement* CreateCartLoad() override;
    CString GetLocationText() override { return m_strArea; }
    void SetSequenceId(CString text) override { m_strBatchID = text; }
    CString GetSequenceId() override { return m_strBatchID; }
    CString GetJobText() override { return m_strJobRequestGrp; }
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // The order lines of one order meant for this source, appended to those held; answers 1.
    int ReadDataFile(CString orderKey) override;

    // Property sheet, parameter lists, defaults and menu (GLPalletOfBaraSourceProperties.cpp).
    int EditProperties() override;
    int ApplyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    void SyncDefaultParameters(int write) override;  // section "PalletOfBaraSource"
    int HasDefaultParameters() override { return 1; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    ElementContextMenu BuildContextMenu();

    // ---- The source's own operations, in this order --------------------------------------------
    // Hands out the pending pallet, or a new one, gives it the next pallet ID and enters it in the
    // document; answers 1. A new pallet drew an ID when it was made, so it draws a second one.
    virtual int TakeNewLoad(CGLElement** out);
    virtual void SetArea(CString area) { m_strArea = area; }
    virtual CString GetJobRequestGrp() { return m_strJobRequestGrp; }
    virtual void SetJobRequestGrp(CString group) { m_strJobRequestGrp = group; }
    // True: carrier form 1 (three-sided cart); false: 0 (pallet).
    virtual void SetForm2Flag(BOOL on) { m_nForm2 = on ? 1 : 0; }
    // True: the automatic form (form code 1); false changes nothing.
    virtual void SetAutoFormFlag(BOOL on) {
        if (on) m_nForm = 1;
    }
    virtual float ParseFloat(const char* text);
    virtual CString FormatFloat(float value);
    virtual void WriteIniDefaults(CString section, CString iniPath);
    virtual void ReadIniDefaults(CString section, CString iniPath);
    virtual int GetForm2() { return m_nForm2; }
    virtual void SetForm2(int form) { m_nForm2 = form; }
    virtual int GetRandomColor() { return m_bRandomColor; }
    virtual void SetRandomColor(int on) { m_bRandomColor = on; }
    virtual int GetDrawChildOricon() { return m_bDrawChildOricon; }
    virtual void SetDrawChildOricon(int on) { m_bDrawChildOricon = on; }
    virtual float GetPartInterval() { return m_fPartInterval; }
    virtual void SetPartInterval(float seconds) { WakeUp(); m_fPartInterval = seconds; }
    // Makes one pallet with the source's settings and the next pallet ID; not yet in the document.
    virtual CGLElement* CreateLoad();
    // Captures the modelview into the local matrix and keeps the world points of the position
    // (0.5 L, 0, 0.5 W) and of the exit and centre (1.5 L, H, 0.5 W).
    virtual void UpdateConnectionPoints(DrawingView* view);

    // ---- Settings and state ---------------------------------------------------------------------
    float GetElapsed() { WakeUp(); return m_fElapsed; }
    CGLElement* GetPendingLoad() const { return m_pPendingLoad; }
    CObList& GetOrderLines() { return m_listOrderLines; }
    int GetMaxCountByPiece() { return m_nMaxCountByPiece; }
    void SetMaxCountByPiece(int count) { m_nMaxCountByPiece = count; }
    float GetMaxVolume() { return m_fMaxVolume; }
    void SetMaxVolume(float volume) { m_fMaxVolume = volume; }
    float GetLoadAlpha() const { return m_fLoadAlpha; }
    void SetLoadAlpha(float alpha) { m_fLoadAlpha = alpha; }
    const float* GetReserved() const { return m_afReserved; }

    // ---- Order lines and shared sheet rows ------------------------------------------------------
    // Appends the ten texts of an order line built from the order data record to the line.
    static void MakeOrderLine(CStringArray& line, const COrderData& record, const CString& orderId,
                              const CString& key);
    // Appends to lines one order line per record of the order filed under orderKey in the source's
    // document, taken from the sections whose sub device is the source's name and whose kind is
    // "01", in section, key and record order. An unknown key appends nothing.
    static void ReadOrderLines(CGLElement* source, CObList& lines, const CString& orderKey);
    // Takes the head line off the list and gives its texts to the load (sequence id, barcode,
    // destination, sorting code, trace code, flag text, route text), then the product master's
    // colour and size of its product and pack unit, and deletes the line. When the list is then
    // empty or its new head belongs to another order, the order is complete and the order
    // schedulers linked to the source are told. An empty list changes nothing.
    static void ApplyNextOrderLine(CGLElement* load, CObList& lines, CGLElement* source);
    // The order lines a source holds, as stored: their count, then each line's count of texts and
    // its texts. Reading replaces the lines; damage is an archive error that leaves none behind.
    static void SerializeOrderLines(CArchive& ar, CObList& lines);
    // The form row (standard, automatic form) bound to the form code and the carrier-form row
    // (pallet, three-sided cart, two-sided cart) of the colour and form page.
    static void AddFormRows(CParameterSheetBuilder& builder, int* formCode, int* carrierForm);
    // The pallet, frame and load colour rows, bound to the element's colours 1, 2 and 3.
    static void AddColorRows(CParameterSheetBuilder& builder);

protected:
    // After a step that handed out no load: unless order lines or batch entries pace the loads
    // (paced), sleeps until the sub-step in which the accumulated time reaches the interval.
    void SleepUntilDue(float dt, CGLElement* source, bool paced);
    void UpdateHalfExtents();
    void DeletePendingLoad();
    void DeleteOrderLines();
    // The pending pallet, or a new one, handed out and entered in the document.
    CGLElement* HandOutLoad();
    // The section's keys in their order, read or written (core/ProfileDefaults.h).
    void SyncDefaultKeys(const ProfileTarget& target);
    // The world points of the position and of the exit and centre, from the placement.
    void ComputeConnectionPoints();

    float m_fLoadAlpha = 1.0f;
    CLocalMatrixCalculator m_localMatrix;
    CObList m_listOrderLines{10};
    int m_bDrawChildOricon = 0;
    int m_nMaxCountByPiece = 0;
    float m_fMaxVolume = 0.0f;
    CGLElement* m_pPendingLoad = nullptr;
    int m_nSourceVersion = kCurrentVersion;
    float m_afReserved[6] = {0.1f, 2.4f, 1.6f, 0.8f, 0.1f, 0.1f};
    int m_bRandomColor = 1;
    CString m_strBatchID;
    CString m_strJobRequestGrp;
    CString m_strArea;
    float m_fElapsed = 0.0f;
    // Where m_fElapsed stands after the sub-steps the source sleeps for (not saved).
    CKeptStepSum m_sleepSum;
    float m_fPartInterval = 1.0f;
    int m_nForm2 = 0;
    // World points of the position and of the exit and centre.
    float m_position[3] = {}, m_exitPosition[3] = {};
};
