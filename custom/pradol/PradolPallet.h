#pragma once
// CPradolPallet: the customer's load carrier, a pallet, roll cage or container that stacks box
// records of one product in rows and layers inside its footprint, counts the pieces it holds and
// gives pieces to another pallet with the picking order stamped on them. Cage stations add
// product records to it, a warehouse keeps pick jobs for it.
#include <memory>

#include "core/GLElement.h"
#include "custom/pradol/PradolStackState.h"
#include "fw/List.h"

class CPradolDummyBox;
class CPradolDummyPallet;

class CPradolPallet : public CGLElement {
    KX_DECLARE_SERIAL(CPradolPallet)
public:
    static constexpr const char* kNamePrefix = "PALLET2_";
    CPradolPallet();
    // A pallet placed and named; with a parent it is that element's load (a cage on a station).
    CPradolPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CPradolPallet() override;
    CPradolPallet(const CPradolPallet&) = delete;
    CPradolPallet& operator=(const CPradolPallet&) = delete;

    bool IsSteppable() override { return false; }

    // ---- Element slots -----------------------------------------------------------------------
    // The element record, then int version (5), the layout state, product, gaps (v2), order texts
    // (v4), the instructions (v3), the height cut-off (v5) and the box records.
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    BOOL OpenView() override { return TRUE; }
    int GetLoadCount() override { return GetBoxCount(); }
    // The top record as an element of the document (a pallet record becomes a pallet of form 3).
    CGLElement* TakeLastLoad() override;
    int Init() override;
    // Appends the instruction; the first "SET_BARDEST" one stamps the boxes the pallet gives away.
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // A pushed load is consumed: logged as arrived and deleted by the document after the step.
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    void SetLength(float v) override;
    void SetHeight(float v) override;
    void SetWidth(float v) override;
    void SetDimensions(float length, float width, float height) override;
    CGLElement* CreateInstance() override;
    float GetSpeed() override;
    void SetShiwakeCode2(CString text) override { m_strBatchNo = text; }
    CString GetBatchText() override { return m_strBatchNo; }
    int EditProperties() override;
    int ApplyProperties() override;
    void Copy(CGLElement* target) override;

    // ---- Boxes ---------------------------------------------------------------------------------
    // Deletes every object of the list and empties it.
    virtual void DeleteBoxes(CObList& list);
    // The next free place for a box of that size, relative to the pallet centre; 0 = no room
    // (only with the limit set).
    virtual int PlaceBox(CObject* box, float& x, float& y, float& z);
    // Places every box again from an empty pallet.
    virtual void LayoutBoxes();
    // The piece count from the boxes (a box record counts its pieces, anything else one).
    virtual void RecountPieces();
    // n pieces split off the box into a new record of its class (the caller owns it).
    virtual CPradolDummyBox* SplitBox(CPradolDummyBox* box, int n);
    virtual float GetFreeHeight() { return m_bLimit ? m_stack.remainY : 10.0f; }
    // Places and appends the box (the pallet owns it then); 0 = refused, the caller keeps it.
    virtual int AddBox(CObject* box);
    virtual int GetLimit() { return m_bLimit; }
    virtual void SetLimit(int limit) { m_bLimit = limit; }
    // Moves n pieces from the top onto the target; the number moved.
    virtual int TransferPieces(CPradolPallet* target, int n);
    virtual CString GetCode() { return m_strCode; }
    virtual CString GetProductName() { return m_strName; }
    virtual int GetCount() { return m_nCount; }
    virtual int GetPerPallet() { return m_nPerPallet; }
    virtual int GetPerCase() { return m_nPerCase; }
    virtual void SetCode(const CString& code) { m_strCode = code; }
    virtual void SetProductName(const CString& name) { m_strName = name; }
    virtual void SetCount(int count) { m_nCount = count; }
    virtual void SetPerPallet(int n) { m_nPerPallet = n; }
    virtual void SetPerCase(int n) { m_nPerCase = n; }
    virtual CString GetAreaCode() { return m_strAreaCode; }
    virtual CString GetTrackCode() { return m_strTrackCode; }
    virtual CString GetStoreCode() { return m_strStoreCode; }
    virtual CString GetDenNo() { return m_strDenNo; }
    virtual void SetAreaCode(const CString& text) { m_strAreaCode = text; }
    virtual void SetTrackCode(const CString& text) { m_strTrackCode = text; }
    virtual void SetStoreCode(const CString& text) { m_strStoreCode = text; }
    virtual void SetDenNo(const CString& text) { m_strDenNo = text; }
    virtual float GetXGap() { return m_fXGap; }
    virtual float GetZGap() { return m_fZGap; }
    virtual float GetXEdgeGap() { return m_fXEdgeGap; }
    virtual float GetZEdgeGap() { return m_fZEdgeGap; }
    virtual void SetXGap(float v);
    virtual void SetZGap(float v);
    virtual void SetXEdgeGap(float v);
    virtual void SetZEdgeGap(float v);
    virtual void SetLabelShown(int shown) { m_bShowLabel = shown; }
    virtual int IsLabelShown() { return m_bShowLabel; }
    virtual CString GetWarehouseName() { return m_strWarehouseName; }
    virtual void SetWarehouseName(const CString& name) { m_strWarehouseName = name; }
    virtual int GetBoxCount() { return int(m_BoxList.GetCount()); }
    // Stamps this pallet's product and order data on the other pallet and its top n box records.
    virtual int StampOrder(CPradolPallet* pallet, int n);
    // Get and Set of the stacking state, and the whole state at once for a pallet turned into its
    // record and back.
    const PradolStackState& GetStackState() const { return m_stack; }
    void SetStackState(const PradolStackState& s) { m_stack = s; }
    virtual void SetLayerHeight(float v) { m_stack.layerHeight = v; }
    virtual void SetRowDepth(float v) { m_stack.rowDepth = v; }
    virtual void SetRemainX(float v) { m_stack.remainX = v; }
    virtual void SetRemainY(float v) { m_stack.remainY = v; }
    virtual void SetRemainZ(float v) { m_stack.remainZ = v; }
    virtual void SetCursorX(float v) { m_stack.cursorX = v; }
    virtual void SetLayerBaseY(float v) { m_stack.layerBaseY = v; }
    virtual void SetCursorZ(float v) { m_stack.cursorZ = v; }
    virtual float GetLayerHeight() { return m_stack.layerHeight; }
    virtual float GetRowDepth() { return m_stack.rowDepth; }
    virtual float GetRemainX() { return m_stack.remainX; }
    virtual float GetRemainY() { return m_stack.remainY; }
    virtual float GetRemainZ() { return m_stack.remainZ; }
    virtual float GetCursorX() { return m_stack.cursorX; }
    virtual float GetLayerBaseY() { return m_stack.layerBaseY; }
    virtual float GetCursorZ() { return m_stack.cursorZ; }
    virtual int GetHeightCutOff() { return m_bHeightCutOff; }
    virtual void SetHeightCutOff(int on) { m_bHeightCutOff = on; }
    virtual void SetDestinationName(CString name) { SetDestination(name); }

    // The box records (owned), head = first placed.
    CObList& GetBoxList() { return m_BoxList; }
    // The load a pusher handed over and the document deletes after the step; null once gone.
    CGLElement* GetHeldLoad() { return m_pLoad; }

    // ---- Texts the stocks, the workers and the cage stations use --------------------------------
    CString GetPalletCode() { return m_strCode; }
    CString GetProductCode() { return m_strCode; }
    int GetQuantity() { return m_nCount; }
    // The checked mark a handy-terminal worker sets on the pallet.
    virtual void SetMarked(int marked) { m_bMarked = marked; }
    int IsMarked() const { return m_bMarked; }
    // The identifying texts a cage station fills from a record before adding it.
    virtual void SetGoodsName(const CString& text) { m_strGoodsName = text; }
    virtual void SetShipDestination(const CString& text) { m_strShipDestination = text; }
    virtual void SetCustomerCode(const CString& text) { m_strCustomerCode = text; }
    virtual void SetShipDate(const CString& text) { m_strShipDate = text; }
    virtual void SetTicketNumber(const CString& text) { m_strTicketNumber = text; }
    virtual void SetRecordBarcode(const CString& text) { m_strRecordBarcode = text; }
    CString GetGoodsName() const { return m_strGoodsName; }
    CString GetShipDestination() const { return m_strShipDestination; }
    CString GetCustomerCode() const { return m_strCustomerCode; }
    CString GetShipDate() const { return m_strShipDate; }
    CString GetTicketNumber() const { return m_strTicketNumber; }
    CString GetRecordBarcode() const { return m_strRecordBarcode; }
    // The instructions received, in arrival order (a warehouse's pick jobs).
    int GetPickJobCount() const { return int(m_MessageList.GetCount()); }
    CMessage* GetPickJob(int index);
    void ClearPickList();
    // A worker's order put in front of the instructions for one transfer, so that the pieces given
    // away carry it, and taken off again; the pallet never owns it.
    void PutOrderInFront(CMessage* order);
    void TakeOrderFromFront(CMessage* order);
    // The name of the warehouse that stores the pallet.
    void SetStoragePlace(const CString& name) { m_strStoragePlace = name; }
    CString GetStoragePlace() const { return m_strStoragePlace; }

protected:
    // The barcode, destination and five order texts of the first instruction when it is a
    // "SET_BARDEST"; FALSE (all empty) without one.
    struct OrderStamp {
        CString barcode, destination, batchNo, areaCode, trackCode, storeCode, denNo;
    };
    BOOL ReadOrderStamp(OrderStamp& stamp);
    // The pallet's sheet under that title and page, with the code row for the given text.
    int OpenSheet(const char* title, const char* page, const char* codeLabel, CString* code);
    void DrawBoxes(int solid, int ownColours);
    void DrawBody(int solid);

    CObList m_BoxList;
    CObList m_MessageList;
    // The stacking state of an empty pallet of the default size.
    static constexpr PradolStackState kEmptyStack{0.0f, 0.0f, 0.94f, 1.0f, 0.94f, 0.03f, 0.0f, 0.03f};
    PradolStackState m_stack = kEmptyStack;
    int m_bHeightCutOff = 1;
    int m_bLimit = 0;
    int m_nVersion = 5;
    CString m_strCode = "UNKNOWN";
    CString m_strName = "UNKNOWN";
    int m_nCount = 0;
    int m_nPerPallet = 1;
    int m_nPerCase = 1;
    CString m_strBatchNo, m_strAreaCode, m_strTrackCode, m_strStoreCode, m_strDenNo;
    float m_fXGap = 0.01f;
    float m_fZGap = 0.01f;
    float m_fXEdgeGap = 0.03f;
    float m_fZEdgeGap = 0.03f;
    int m_bShowLabel = 0;
    CString m_strWarehouseName = "UNKNOWN";

private:
    int m_bMarked = 0;
    CString m_strGoodsName, m_strShipDestination, m_strCustomerCode, m_strShipDate, m_strTicketNumber;
    CString m_strRecordBarcode;
    CString m_strStoragePlace;
};
