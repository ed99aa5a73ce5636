#pragma once
// CGLPalletOfBara: the pallet of loose goods. It carries loads two ways at once: placed loads
// (boxes, folding containers, nested pallets of loose goods, cartons broken out into packs) laid
// out in rows and layers on its deck (the child list), and a product stock of cartons (the second
// child list) kept in ascending order of product code, one carton per product and ticket number.
// Pickers, stations, cranes and workers take pieces and packs out of the stock and put cartons in.
// It is drawn as a pallet, a two- or three-sided cage cart, a block of goods or count blocks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/CraneShippingMenu.h"
#include "fw/StringMap.h"

class CGLBoxOfCarton;
class CGeneralDialogPage7;

class CGLPalletOfBara : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletOfBara)
public:
    static constexpr int kCurrentVersion = 25;
    static constexpr const char* kNamePrefix = "PALLET_";
    // The carrier forms (m_nForm2).
    enum : int { CARRIER_PALLET = 0, CARRIER_THREE_SIDED_CART = 1, CARRIER_TWO_SIDED_CART = 2 };
    // The lists of RemoveFromList and FindLoadByBarcodeInLists.
    enum : int { LIST_PLACED = 3, LIST_STOCK = 4 };
    // Bit 0 of the state flags: a carton completed the pallet.
    static constexpr int kStateFull = 1;

    CGLPalletOfBara();
    CGLPalletOfBara(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLPalletOfBara() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    void Copy(CGLElement* target) override;
    bool IsSteppable() override { return false; }
    BOOL UpdateStep(float, BOOL, CGLElement*) override { return 1; }
    CGLElement* CreateInstance() override;
    BOOL AcceptLoad(CGLElement* load) override;
    BOOL AcceptLoadList(CGLElement* load, int depth) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    float GetSpeed() override;
    void Draw(DrawingView* view, int forced, int solid) override;
    int EditProperties() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    int ApplyProperties() override;
    void DestroyProperties() override;
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    float GetLength() override;
    float GetWidth() override;
    float GetLengthFor(int kind) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    int GetLoadCount() override;
    CGLElement* TakeLastLoad() override;
    CGLElement* FindChildByName(CString name) override;
    CGLElement* GetProductQuantity(CString code, CString unit, int count, int& taken) override;
    CGLElement* TakeProduct(CString code, CString ticket, int unit, int count, int& taken) override;
    int CountChildProducts(CString code, CString ticket, int count) override;
    int SumChildProducts(CString code, CString ticket) override;
    double GetChildProductTotal() override;
    int CountChildren(int flag) override;
    int CountContents() override;
    int CheckChildren() override;
    int SumInstructionValue() override { return 1; }
    bool IsFull() override;
    bool IsOverLimit() override;
    CGLElement* FindLoadAt(int depth, CString key, BOOL remove, int kind) override;
    void ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) override;
    void SetLoadRoute(CStringList* route) override;
    void GetAttribute(int operation, CString key, CString* value) override;
    int IsBoxValue(int position) override;
    int SetBoxValue(int position) override;
    int SetBoxText(int from, int to) override;
    CString GetBunkiCode() override { return m_strBunkiCode; }
    void SetBoxFlagText(CString text) override { m_strBunkiCode = text; }
    CString GetRouteText() override { return m_strRouteInfo; }
    void SetRouteText(CString text) override { m_strRouteInfo = text; }
    CString GetShiwakeCode() override { return m_strShiwakeCode; }
    void SetShiwakeCode(CString code) override { m_strShiwakeCode = code; }
    void SetWorkMode(CString text) override { m_strDestBarcode = text; }
    CString GetShiwakeText() override { return m_strDestBarcode; }
    void SetSequenceId(CString text) override { m_strBatchID = text; }
    CString GetSequenceId() override { return m_strBatchID; }
    void SetBatchLast(int flag) override { m_bBatchLast = flag; }
    int IsBatchLast() override { return m_bBatchLast; }
    int GetPickState() override { return m_nPickState; }
    void SetPickState(int state) override { m_nPickState = state; }
    int IsPalletizingEndProduct() override { return m_nPickState != 0; }
    void SetPurpose(int purpose) override { m_nPurpose = purpose; }
    int GetPurpose() override { return m_nPurpose; }
    int GetLimit() override { return m_nMaxCountByPiece; }
    void SetLimit(int limit) override { m_nMaxCountByPiece = limit; }
    void SetVolume(float volume) override { m_fMaxVolume = volume; }
    float GetVolume() override { return m_fMaxVolume; }
    CString GetGroupText() override { return m_strGroupText; }
    using CGLElement::SetLoadInfo;
    void SetLoadInfo(int value) { m_nLoadInfo = value; }
    // The sequence id and depalletize count of a ship order; kept outside the record.
    CString GetSeqId() const { return m_strSeqId; }
    void SetSeqId(CString text) { m_strSeqId = text; }
    int GetDepalletizeCount() const { return m_nDepalletizeCount; }
    void SetDepalletizeCount(int count) { m_nDepalletizeCount = count; }
    int GetLoadInfo() override { return m_nLoadInfo; }
    CString GetKubunText(int kind) override;
    void SetKubunText(int kind, CString text) override;
    CString GetTraceCode() override;
    void SetTraceCode(CString code) override;
    void HasProductCode(CMapStringToPtr* map) override;
    void AddProductCode(CMapStringToPtr* map) override;
    int HasPendingList() override;
    void WriteRecorderData(int depth, CGLElement* load) override;
    int CanBeSelected() override { return 0; }

    // ---- The pallet's own operations ----------------------------------------------------------
    // GetProductQuantity with the unit "inner" for 1, "outer" for 2, "bara" otherwise.
    virtual CGLElement* TakeProductByUnitCode(CString code, int unit, int count, int& taken);
    // The BARA size of the first matching carton (placed list first): 1; none: 0.
    virtual int GetProductBaraSize(CString code, float* length, float* width, float* height);
    virtual void ClearMarks() { m_listMarks.RemoveAll(); }
    virtual bool HasMark(CString mark) { return m_listMarks.Find(mark) != nullptr; }
    virtual void AddMark(CString mark) { m_listMarks.AddTail(mark); }
    virtual void SetMarks(const CStringList& marks) { m_listMarks = marks; }
    virtual void GetMarks(CStringList& marks) { marks.AddTail(m_listMarks); }
    // The last placed folding container whose outer pack is complete; n its count of the product.
    virtual POSITION FindLastReadyOricon(CString code, int& n);
    // GetProductQuantity (code, "", count) of the folding container at the position; else null.
    virtual CGLElement* TakeFromOriconAt(POSITION position, CString code, int count, int& taken);
    // Adds n to the first placed carton of exactly that code.
    virtual void AddQuantityToPlacedCarton(CString code, int n);
    virtual void SetCategoryText(int index, CString text);
    virtual CString GetCategoryText(int index);
    virtual CString GetSubCode() { return m_strSubCode; }
    virtual void SetSubCode(CString text) { m_strSubCode = text; }
    // Division text k of the first carton of exactly that code (placed list first); empty for none.
    virtual void GetProductKubunText(CString& text, int k, CString code);
    // Takes count pieces of the product out of the placed folding containers, the least filled
    // first; containers emptied go to the out list, a container left with pieces is `last`.
    virtual void PickFromOricons(CObList* out, CGLElement*& last, CString code, int count, int& sum, int& leftover,
                                 int& remainder, int& lastCount);
    // Moves the loads for the destination (any when empty) with that sort text into the list.
    virtual void TakeLoadsByDestination(CString destination, CString sortText, CObList* out);
    virtual int SumProductInOricons(CString code);
    // Removes the placed load at the position and answers it.
    virtual CGLElement* RemoveLoadAt(POSITION position);
    virtual POSITION FindOriconWithLeastProduct(CString code, int& n);
    virtual void TakeOriconsWithProduct(CObList* out, CString code, int max, int& number, int& pieces);
    // Gathers the product from the folding containers into one carton; total the pieces gathered.
    virtual CGLElement* TakeProductFromSubPallets(CString code, CString unit, int count, int& total);
    virtual int CountNonCartonLoads();
    virtual void CollectLoadingPositions(CStringList& positions);
    virtual CGLElement* FindLoadByBarcode(CString barcode);
    // Takes the first placed load with that barcode (any load for an empty text) out of the placed
    // list and gives it out: 1; none: 0 and nothing given out.
    virtual int TakeLoadByBarcode(CGLElement** out, CString barcode);
    virtual CGLElement* FindChildByNameMarked(CString name);
    // Pieces of the product over the placed list, then the stock; -1 at the first unlimited carton.
    virtual void CountProduct(CString code, int& total);
    virtual void GetOuterPieceCount(CString code, int& n);
    virtual CGLElement* TakeFirstCarton();
    virtual bool IsEmpty() { return m_lstChildren.IsEmpty() && m_lstChildren2.IsEmpty(); }
    virtual void GetLocationDivision(CString& text) { text = m_strLocationDivision; }
    virtual void SetLocationDivision(CString text) { m_strLocationDivision = text; }
    virtual void GetLoadingPosition(CString& text) { text = m_strLoadingPosition; }
    virtual void SetLoadingPosition(CString text) { m_strLoadingPosition = text; }
    virtual void GetGroupNumber(int& number) { number = m_nGroupNumber; }
    virtual void SetGroupNumber(int number) { m_nGroupNumber = number; }
    virtual float GetTopHeight() { return m_fHeight * 0.07f + m_fLayerBase + m_fLayerHeight; }
    // Breaks up to count pieces of the stock product into OUTER, INNER and BARA cartons at the head
    // of the placed list. False (nothing changed) without the product or without pack sizes.
    virtual bool BreakToPacks(CString code, int count, int& cartons, int& outers, int& inners, int& bara, int& taken);
    virtual int GetAvailableQuantity(CString code, int wanted, int& n);
    // Lays the placed loads out on the grid again, in their order; the stock stays as it is.
    virtual void Repack();
    virtual void SetLabelInfos(CObList* list);
    virtual void GetLabelInfos(CObList* list);
    virtual int GetMaxOfAccess() { return m_nMaxOfAccess; }
    virtual void SetMaxOfAccess(int value) { m_nMaxOfAccess = value; }
    virtual int GetSpareValue() { return m_nSpareValue; }
    virtual void SetSpareValue(int value) { m_nSpareValue = value; }
    virtual void SetGroupText(CString text) { m_strGroupText = text; }
    virtual CString GetNote() { return m_strNote; }
    virtual void SetNote(CString text) { m_strNote = text; }
    virtual int GetAutoColorByName() { return m_bAutoColorByName; }
    virtual void SetAutoColorByName(int on) { m_bAutoColorByName = on; }
    virtual int GetDrawChildOricon() { return m_bDrawChildOricon; }
    virtual void SetDrawChildOricon(int on) { m_bDrawChildOricon = on; }
    virtual CString GetKenpinKubun() { return m_strKenpinKubun; }
    virtual void SetKenpinKubun(CString text) { m_strKenpinKubun = text; }
    virtual void UpdateWorldPosition(DrawingView* view);

    // ---- What a folding container answers (it derives from this class) -----------------------
    // Whether this is a folding container; a pallet: no.
    virtual bool IsFoldingContainer() { return false; }
    // Whether its outer pack is complete (the ready test of the container searches); a pallet: no.
    virtual bool IsOuterPackComplete() { return false; }
    // Whether it is in use (passed over by the least-filled search); a pallet: no.
    virtual int IsInUse() { return 0; }

    // ---- Further operations -------------------------------------------------------------------
    // The quantity of the first stock carton of exactly that code (of the first one for an empty
    // code); 0 when none.
    int GetProductCount(CString code);
    // Every distinct product code of the stock, in stock order.
    void CollectProducts(CStringList& codes);
    // Reserves up to the requested pieces of the product, at most what the pallet holds beyond the
    // pieces reserved before (unit text unused); answers the number reserved, also in count.
    int AssignProduct(CString code, CString unit, int requested, int* count = nullptr);
    // Every reservation is dropped and the placed loads are laid out on the deck again.
    void CancelAssignProduct();
    int GetAssignedProduct(const CString& code) const;
    int CountOriconsWithProduct(CString code);
    int CountChildLoads(CString code);
    bool HasProductWithTicket(CString code, CString ticket, int minimum);
    // A carton offered to the pallet: its values copied, the carrier's cell flagged when it
    // completes the pallet, then taken into the stock. Answers 1.
    int AddCarton(CGLBoxOfCarton* carton);
    // Merges the carton into the stock carton of the same product and ticket (the offered one is
    // queued for deletion), or inserts it in product-code order.
    void AddCartonToStock(CGLBoxOfCarton* carton);
    // Moves a product quantity described by the carton into or out of the stock (see the .cpp).
    void TransferToCarton(CGLBoxOfCarton* carton, int quantity);
    void ApplyColorByName();
    void UpdateStockDisplayCount();
    void DrawStock(int solid);
    void DrawContents(DrawingView* view, int forced, int solid, int drawContents, int drawBody);
    CGLElement* TakeFromLeastOricon(CString code, int wanted, int& c, int& leftover, int& remainder);
    CGLElement* RemoveFromList(POSITION position, int listKind);
    CGLElement* FindLoadByBarcodeInLists(CString barcode, POSITION* position, int* listKind);
    // The placement of a load on the deck grid: 1 taken, 0 refused (limit on and no height left).
    int PlaceLoad(CGLElement* load);
    // The element as a folding container, or null.
    static CGLPalletOfBara* AsFoldingContainer(CGLElement* element);

    // ---- Accessors without a slot of their own --------------------------------------------------
    CObList* GetPendingList() { return m_pPendingList; }
    void SetPendingList(CObList* list) { m_pPendingList = list; }
    // Adopts the list when the pallet has none; else appends its objects and deletes the list.
    void AppendPendingList(CObList* list);
    // Set once the missing goods of the pending list have all been brought; not in the record.
    void SetMissingComplete(int flag) { m_bMissingComplete = flag; }
    int IsMissingComplete() const { return m_bMissingComplete; }
    void SetMarkValue(int value) { m_nMarkValue = value; }
    int GetMarkValue() const { return m_nMarkValue; }
    int IsLimited() { return m_bLimit; }
    // Set once a container has been put on the carrier (cartons then go into containers); cleared
    // only by Init and not part of the record.
    int HoldsContainers() const { return m_bHoldsContainers; }
    void SetHoldsContainers(int on) { m_bHoldsContainers = on; }
    void SetLimited(int on) { m_bLimit = on; }
    int GetCarrierForm() const { return m_nForm2; }
    void SetCarrierForm(int form) { m_nForm2 = form; }
    int GetStateFlags() const { return m_nStateFlags; }
    int GetStockDisplayCount() const { return m_nStockDisplayCount; }
    int GetArchiveValue() const { return m_nArchiveValue; }
    CObList& GetPlacedList() { return m_lstChildren; }
    CObList& GetStockList() { return m_lstChildren2; }
    CGeneralDialogPage7* GetCartonPage() const { return m_pCartonPage.get(); }
    // The sub-menu the pallet shows for its carrier, with the shipping orders of a crane carrier.
    ElementContextMenu BuildContextMenu();

    // Grid state, read by tests.
    struct GridState {
        float rowCursor, layerBase, depthCursor, rowSpace, heightSpace, depthSpace, rowDepth, layerHeight;
    };
    GridState GetGridState() const {
        return {m_fRowCursor, m_fLayerBase, m_fDepthCursor, m_fRowSpace,
                m_fHeightSpace, m_fDepthSpace, m_fRowDepth, m_fLayerHeight};
    }

    // ---- The location code (two digits each of stock, bank, bay and level) and the delivery group
    // number; kept for the run, not part of the pallet's record.
    CString GetLocationCode() const { return m_strLocationCode; }
    void SetLocationCode(const CString& code) { m_strLocationCode = code; }
    int GetDeliveryGroup() const { return m_nDeliveryGroup; }
    void SetDeliveryGroup(int group) { m_nDeliveryGroup = group; }
    // The location text and the store information a handheld terminal's script gives the pallet
    // (the list replaces the pallet's own); kept for the run, not part of the pallet's record.
    CString GetLocationText() const { return m_strLocationText; }
    void SetLocationText(const CString& text) { m_strLocationText = text; }
    const CStringList& GetStoreInfoList() const { return m_lstStoreInfo; }
    void SetStoreInfoList(const CStringList& list) {
        m_lstStoreInfo.RemoveAll();
        for (POSITION pos = list.GetHeadPosition(); pos;) m_lstStoreInfo.AddTail(list.GetNext(pos));
    }

private:
    CString m_strLocationCode;
    int m_nDeliveryGroup = 0;
    CString m_strLocationText;
    CStringList m_lstStoreInfo;

protected:
    void ResetGrid();
    // A new carton named from the document's running number with the barcode, S's product data,
    // the quantity and the unit text; entered in the document when enterNow is set.
    CGLBoxOfCarton* NewCartonFrom(CGLBoxOfCarton* source, const CString& barcode, int quantity, const CString& unit);
    // Takes the stock carton out of the stock list and the document.
    void DropStockCarton(CGLBoxOfCarton* carton);
    CGLBoxOfCarton* FindStockCarton(const CString& code, const CString& ticket);

    float m_fLayerHeight = 0;
    float m_fRowDepth = 0;
    int m_bAutoColorByName = 1;
    CLocalMatrixCalculator m_localMatrix;
    CString m_strBunkiCode;
    CString m_strRouteInfo;
    int m_nLoadInfo = 0;
    CString m_strShiwakeCode;
    CMapStringToString m_mapAttributes;
    CMapStringToString m_mapTraceCodes;
    int m_bDrawChildOricon = 0;
    float m_fMaxVolume = 0;
    int m_nMaxCountByPiece = 0;
    CString m_strGroupText;
    int m_nStockDisplayCount = 0;
    CString m_astrCategoryText[3];
    CObList* m_pPendingList = nullptr;
    int m_bMissingComplete = 0;
    int m_nSpareValue = 0;
    CString m_strSubCode;
    int m_bBatchLast = 0;
    int m_nPickState = 0;
    CString m_strBatchID;
    CString m_strSeqId;
    int m_nDepalletizeCount = 0;
    // Pieces reserved per product code by AssignProduct; a run-time record.
    std::map<std::string, int> m_assignedProducts;
    CString m_strNote;
    int m_nArchiveValue = 0;
    int m_bLimit = 0;
    int m_bHoldsContainers = 0;
    float m_fRowSpace = 0;
    float m_fHeightSpace = 0;
    float m_fDepthSpace = 0;
    float m_fRowCursor = 0;
    float m_fLayerBase = 0;
    float m_fDepthCursor = 0;
    int m_nPalletVersion = kCurrentVersion;
    CString m_strLoadingPosition;
    CString m_strLocationDivision;
    int m_nGroupNumber = 0;
    int m_nForm2 = 0;
    CString m_strKenpinKubun;
    CString m_strKubun1, m_strKubun3;
    CString m_strDestBarcode;
    CObList m_listLabelInfos;
    int m_nMarkValue = 0;
    int m_nPurpose = 0;
    CStringList m_listMarks;
    int m_nStateFlags = 0;
    // The access limit (parameter "MaxOfAccess"); the element keeps it once the racks need it.
    int m_nMaxOfAccess = 0;
    std::unique_ptr<CGeneralDialogPage7> m_pCartonPage;

public:
    // ---- Depalletizing: the number of cases a depalletizing station takes off this pallet ------
    virtual int GetUnloadCount() { return m_nDepalletizeCount; }
};
