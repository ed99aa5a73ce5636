#pragma once
// CGLPallet: the pallet load of the main road. Carriers move it as a child element, and it carries
// loads of its own (boxes, cartons, folding containers, other pallets) laid out in rows along its
// length and layers upwards. Place-holder boxes reserve a position (optionally for one barcode),
// filler boxes keep the position of a load taken away, and probe boxes let the pallet try whether
// a further load of some size would still fit.
#include <cstdint>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/CraneShippingMenu.h"
#include "devices/loads/LoadSupport.h"
#include "fw/StringMap.h"

class CParameterSheetBuilder;
class CDummyBox;
struct ProfileTarget;

class CGLPallet : public CGLElement {
    KX_DECLARE_SERIAL(CGLPallet)
public:
    // Form codes (the kind of pallet).
    enum : int {
        FORM_NORMAL = 0, FORM_SIMPLE = 1, FORM_BOX = 2, FORM_CAGE = 3,
        FORM_IMPORT_DOLLY = 4, FORM_DOLLY = 5, FORM_DOLLY_BOAT = 6, FORM_ORICON = 7,
    };
    static constexpr int kCurrentVersion = 21;
    static constexpr int kLegacyVersion = 2;  // the record of files without the version header
    static constexpr const char* kIniSection = "Pallet";

    CGLPallet();
    CGLPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    // A pallet whose maker sets its limit switch, size, colours and form itself at once
    // (CGLPalletSource::MakePallet): while the settings file reads as it did for the pallet made
    // before, the defaults of those keys are not handed over only to be replaced.
    struct SizedByMaker {};
    CGLPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent,
              SizedByMaker);
    ~CGLPallet() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Parameter rows (LoadParameterLists.cpp); values are looked up through the class's rows.
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    BOOL Reset() override;
    int EditProperties() override;
    // The pallet's forms as the choices of a sheet's first form list (the pallet source shows them too).
    static void AddFormChoices(CParameterSheetBuilder& b);
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }
    void Draw(DrawingView* view, int forced, int solid) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Copy(CGLElement* target) override;
    CGLElement* CreateInstance() override;
    // Asked for every carried load in every step: a pallet drawn on its own, or one not turned,
    // answers its plain length without working out the footprint (the memo would answer the same).
    float GetLength() override {
        if (IsDrawable() || GetYRotation() == 0.0f) return m_fLength;
        return m_footprint.LengthOf(this, m_fLength, m_fWidth);
    }
    float GetWidth() override;
    float GetLengthFor(int kind) override;
    void SetLength(float v) override;
    void SetWidth(float v) override;
    void SetHeight(float v) override;
    void SetDimensions(float length, float width, float height) override;
    bool IsSteppable() override { return false; }
    BOOL UpdateStep(float, BOOL, CGLElement*) override { return 1; }
    float GetSpeed() override;
    int CanBeSelected() override { return m_nForm == FORM_BOX ? 1 : 0; }
    int CountContents() override;
    int CountChildren(int flag) override;
    // A pallet is one pallet unit unless it is of the box form, which counts as a case unit.
    int SumInstructionValue() override { return m_nForm == FORM_BOX ? 0 : 1; }
    int CheckChildren() override;
    void ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) override;
    void SetLoadRoute(CStringList* route) override;
    double GetChildProductTotal() override;
    CString GetRouteText() override { return m_strRouteInfo; }
    void SetRouteText(CString text) override { m_strRouteInfo = text; }
    CString GetBunkiCode() override { return m_strBunkiCode; }
    void SetBoxFlagText(CString text) override { m_strBunkiCode = text; }
    CString GetShiwakeCode() override { return m_strShiwakeCode; }
    void SetShiwakeCode(CString code) override { m_strShiwakeCode = code; }
    CString GetSequenceId() override { return m_strBatchID; }
    void SetSequenceId(CString text) override { m_strBatchID = text; }
    CString GetShiwakeText() override { return m_strShiwakeText; }
    void SetWorkMode(CString text) override { m_strShiwakeText = text; }
    int GetLoadInfo() override { return m_nLoadInfo; }
    using CGLElement::SetLoadInfo;
    void SetLoadInfo(int value) { m_nLoadInfo = value; }
    // The sequence id and depalletize count of a ship order; kept outside the record.
    CString GetSeqId() const { return m_strSeqId; }
    void SetSeqId(CString text) { m_strSeqId = text; }
    int GetDepalletizeCount() const { return m_nDepalletizeCount; }
    void SetDepalletizeCount(int count) { m_nDepalletizeCount = count; }
    int GetPurpose() override { return m_nPurpose; }
    void SetPurpose(int purpose) override { m_nPurpose = purpose; }
    int GetLimit() override { return m_nMaxCount; }
    void SetLimit(int limit) override { m_nMaxCount = limit; }
    float GetVolume() override { return m_fVolumeCapacity; }
    void SetVolume(float volume) override { m_fVolumeCapacity = volume; }
    int IsBatchLast() override { return (m_nStateFlags & 1) != 0; }
    void SetBatchLast(int flag) override { SetStateBit(1, flag); }
    int GetPickState() override { return (m_nStateFlags & 2) != 0; }
    void SetPickState(int state) override { SetStateBit(2, state); }
    // The pallet-end mark ends the palletizing it belongs to.
    int IsPalletizingEndProduct() override { return GetPickState(); }
    // The marked flag is the pallet's replenishment-shortage flag.
    int IsReplenishShortage() override { return m_bMarked != 0; }
    int IsBoxValue(int position) override;
    int SetBoxValue(int position) override;
    int SetBoxText(int from, int to) override;
    void GetAttribute(int operation, CString key, CString* value) override;
    CString GetTraceCode() override;
    void SetTraceCode(CString code) override;
    void HasProductCode(CMapStringToPtr* map) override;
    void AddProductCode(CMapStringToPtr* map) override;
    int HasPendingList() override;
    void SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) override;
    void RestoreTexture() override;
    BOOL GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) override;
    // A record that failed after the set-aside pair lets go of the lent records nobody else took.
    void ForgetFailedRead() override;
    void WriteRecorderData(int depth, CGLElement* load) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    void GetLoadPositionFor(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor2(CGLElement* load, float* x, float* y, float* z) override;
    void GetLoadPositionFor3(CGLElement* load, float* x, float* y, float* z) override;
    void CollectMembers() override;
    // Loading (the layout).
    BOOL AcceptLoad(CGLElement* load) override;
    BOOL AcceptLoadList(CGLElement* load, int depth) override;
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    bool IsFull() override;
    bool IsOverLimit() override;
    CGLElement* FindLoadAt(int depth, CString key, BOOL remove, int kind) override;
    bool TakeChildByBarcode(CGLElement** out, CString barcode) override;
    CGLElement* TakeLastLoad() override;
    BOOL HasLoad() override { return !IsEmpty(); }
    void RemoveReference(CGLElement* element) override;
    // The take-out marker is the direction display; the document's commands turn it and its
    // direction.
    int IsDirectionShown() override { return m_bTakeOut; }
    void ShowDirection(BOOL on) override { m_bTakeOut = on; }
    void ChangePutInDirection() override { CycleTakeOutDirection(); }

    // ---- The pallet's own operations ----------------------------------------------------------
    virtual void CycleTakeOutDirection() { m_nTakeOutDirection = (m_nTakeOutDirection + 1) % 5; }
    // No real load in either list (dummy boxes do not count).
    virtual bool IsEmpty();
    // The child at the 0-based list position is replaced by a filler of its size; answers it.
    virtual CGLElement* RemoveLoadAt(int position);
    virtual int GetRealLoadCount();
    // A new red place-holder (of the given size, else of the child size), reserved for the barcode
    // when withBarcode is set, offered to the layout; a refused one is deleted and 0 answered.
    virtual bool AddPlaceHolder(int withBarcode, int withSize, CString barcode, float length, float width, float height);
    virtual float GetChildBaseHeight() { return m_fHeight * 0.06666667f + m_fCursorY + m_fLayerHeight; }
    // The placement of a load on the deck: 1 taken, 0 refused. Quiet skips the carrier notices.
    virtual bool AddChild(CGLElement* load, int quiet);
    virtual float GetChildLength() override { return m_fChildLength; }
    virtual void SetChildLength(float v) { m_fChildLength = v; }
    virtual float GetChildHeight() override { return m_fChildHeight; }
    virtual void SetChildHeight(float v) { m_fChildHeight = v; }
    virtual float GetChildWidth() override { return m_fChildWidth; }
    virtual void SetChildWidth(float v) { m_fChildWidth = v; }
    virtual float GetLoadOffsetY() { return m_fLoadOffsetY; }
    virtual void SetLoadOffsetY(float v) { m_fLoadOffsetY = v; }
    virtual int GetDollyMode() { return m_nDollyMode; }
    virtual void SetDollyMode(int mode) { m_nDollyMode = mode; }
    virtual int GetPlateStackState() { return m_nPlateStackState; }
    virtual void SetPlateStackState(int state) { m_nPlateStackState = state; }
    virtual int GetSpareValue() { return m_nSpareValue; }
    virtual void SetSpareValue(int value) { m_nSpareValue = value; }
    virtual float GetXGap() { return m_fXGap; }
    virtual void SetXGap(float v) { m_fXGap = v; }
    virtual float GetYGap() { return m_fYGap; }
    virtual void SetYGap(float v) { m_fYGap = v; }
    virtual float GetZGap() { return m_fZGap; }
    virtual void SetZGap(float v) { m_fZGap = v; }
    virtual int SetShowPending(int value) { m_bShowPending = value != 0; return value; }
    virtual int SetShowMarked(int value) { m_bShowMarked = value != 0; return value; }
    // Lays every child out again in its order; fillers are deleted first when dropFillers is set.
    virtual int RebuildLayout(int dropFillers);
    // Captures the current modelview and the three cached world points.
    virtual void UpdateWorldPoints(DrawingView* view);
    virtual float ParseFloat(CString text);
    virtual CString FloatToString(float value);
    virtual void WriteIniDefaults(const char* section, const char* file);
    virtual void ReadIniDefaults(const char* section, const char* file);
    // The section's keys in their order, read or written (core/ProfileDefaults.h).
    // leaveMakersKeys: the keys a maker sets itself (SizedByMaker) are left out.
    void SyncDefaultKeys(const ProfileTarget& target, bool leaveMakersKeys = false);

    // ---- Products and folding containers (GLPalletProducts.cpp) ---------------------------------
    // The first carton of the code (the first load for an empty code) off the pallet; n its pieces.
    CGLElement* GetProductQuantity(CString code, CString unit, int count, int& taken) override;
    int SumChildProducts(CString code, CString ticket) override;
    // Counts the pieces down over the loads; emptied cartons leave the pallet and the document.
    // Answers the number still missing.
    int CountChildProducts(CString code, CString ticket, int count) override;
    // A new carton of the product master with the pieces taken from the loads; none when unknown.
    CGLElement* TakeProduct(CString code, CString ticket, int unit, int count, int& taken) override;
    int SumProductInOricons(CString code);
    // Containers holding the product; with readyOnly only those whose outer packs are complete.
    int CountOriconsWithProduct(CString code, bool readyOnly = false);
    int CountReadyOriconsWithProduct(CString code) { return CountOriconsWithProduct(code, true); }
    // The last container whose outer packs are complete, or none; n its quantity of the product.
    virtual POSITION FindLastReadyOricon(CString code, int& n);
    // The carton the container at the position gives for the product; none for any other load.
    virtual CGLElement* TakeFromOriconAt(POSITION position, CString code, int count, int& taken);
    // Merges the cartons on the pallet (and on the pallets it carries) by product and ticket and
    // breaks them into packs of the unit text, then lays the pallet out again without fillers.
    void ConsolidateChildCartons(CString unit);
    // The container with the least positive quantity of the product (the first of equals), or none.
    POSITION FindOriconWithLeastProduct(CString code, int& n, bool skipInUse = false);
    // Takes the least-filled container not in use, leaving a filler in its place.
    CGLElement* TakeFromLeastOricon(CString code, int wanted, int& given, int& left, int& needed);
    void PickFromOricons(CObList* out, CGLElement*& partial, CString code, int wanted, int& total, int& left,
                         int& needed, int& takenFromPartial);
    // Takes up to max ready containers holding the product, leaving fillers in their places.
    void TakeOriconsWithProduct(CObList* out, CString code, int max, int& n, int& pieces);
    CGLElement* TakeProductFromSubPallets(CString code, CString unit, int count, int& total);
    CGLElement* MergeCartonsOfProduct(CString code, CString unit, int count, int& total);

    // ---- Accessors without a slot of their own --------------------------------------------------
    int GetMarkedFlag() const { return m_bMarked; }
    void SetMarkedFlag(int flag) { m_bMarked = flag; }
    CObList* GetPendingList() { return m_pPendingList; }
    void SetPendingList(CObList* list) { m_pPendingList = list; }
    // Adopts the list when the pallet has none; else appends its items and deletes it.
    void AppendPendingList(CObList* list);
    // Set once the missing goods of the pending list have all been brought; not in the record.
    void SetMissingComplete(int flag) { m_bMissingComplete = flag; }
    int IsMissingComplete() const { return m_bMissingComplete; }
    // Moves the loads for the destination (any when empty) with that sort text (any when empty)
    // off the pallet into the list, in child order, each leaving a filler in its place; the
    // layout is built again when the pallet closes up on removal or holds only fillers.
    void TakeLoadsByDestination(const CString& destination, const CString& sortText, CObList* out);
    int GetCarrierRecord() const { return m_bTakeOut; }
    void SetCarrierRecord(int value) { m_bTakeOut = value; }
    int GetTakeOutDirection() const { return m_nTakeOutDirection; }
    int IsLimited() { return m_bLimit; }
    void SetLimited(int limit) { m_bLimit = limit; }
    int IsFullFlag() const { return m_bFull; }
    int GetFillerCount() const { return m_nFillerCount; }
    int GetCompactOnRemoval() const { return m_bCompactOnRemoval; }
    void SetCompactOnRemoval(int on) { m_bCompactOnRemoval = on; }
    CString GetBatchID() const { return m_strBatchID; }
    CMapStringToString& GetAttributeMap() { return m_mapAttributes; }
    CLocalMatrixCalculator& GetLocalMatrix() { return m_localMatrix; }
    // The sub-menu the pallet shows for its carrier, with the shipping orders of a crane carrier.
    ElementContextMenu BuildContextMenu();

    // Layout state, read by tests and the drawing.
    struct LayoutState {
        float cursorX, cursorY, cursorZ, remainX, remainY, remainZ, rowDepth, layerHeight;
    };
    LayoutState GetLayoutState() const {
        return {m_fCursorX, m_fCursorY, m_fCursorZ, m_fRemainX, m_fRemainY, m_fRemainZ, m_fRowDepth, m_fLayerHeight};
    }
    // The last child of the barcode (any child when the barcode is empty), with its list (3: first,
    // 4: second) and position there; null when there is none.
    CGLElement* FindChildByBarcode(const CString& barcode, POSITION* position, int* listKind) {
        return FindLoadByBarcodeFromBack(barcode, position, listKind);
    }
    // The child found by FindChildByBarcode leaves the pallet; a filler keeps its place in the layout.
    CGLElement* TakeChildAt(POSITION position, int listKind) {
        return position ? RemoveFromList(position, listKind) : nullptr;
    }

protected:
    CGLPallet(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent,
              bool sizedByMaker);
    // Init without the defaults of the settings file.
    void SetBuiltInValues();
    void SyncDefaults(int write, bool sizedByMaker);
    void SetStateBit(int bit, int on) { m_nStateFlags = on ? (m_nStateFlags | bit) : (m_nStateFlags & ~bit); }
    void SerializeLegacy(CArchive& ar);
    // The pallet's own drawing pair, set aside while a borrowed one is in place.
    LoadModelPair ModelPair() { return {m_pDxfDrawing, m_pDxfData, m_pSavedDxfFile, m_pSavedDxfData}; }
    // Children leave the pallet at a reset or destruction; resetLoads also resets real loads.
    void ReleaseChildren(bool onDestruction);

    // Layout (GLPalletLayout.cpp).
    void ResetLayout();
    bool IsFullForLoad(CGLElement* load);
    bool IsOverVolume(CGLElement* load);
    bool PlaceIntoPlaceHolder(CGLElement* load, int quiet);
    bool PlaceIntoFiller(CGLElement* load, int quiet);
    void AttachChild(CGLElement* load, CDummyBox* replaced, int quiet);
    float ProbeNextLoad(CGLElement* sender, CGLElement* load);
    CDummyBox* NewFillerFor(CGLElement* load);
    // The load at pos of the list leaves it and a filler takes its position; answers the load.
    CGLElement* ReplaceWithFiller(CObList& list, POSITION pos);
    bool AllChildrenAreFillers();
    CGLElement* GatherCartons(CString code, CString unit, int count, int& total, bool fromContainers);
    // A carton that leaves the pallet and the document.
    void DropCarton(CGLElement* carton);
    CGLElement* FindLoadByBarcodeFromBack(const CString& barcode, POSITION* position, int* listKind);
    CGLElement* RemoveFromList(POSITION position, int listKind);
    float EffectiveHeight(CGLElement* load);

    // Drawing (GLPalletDraw.cpp).
    void DrawBody(DrawingView* view, int forced, int solid, int drawChildren, int drawBody);
    void DrawChildren(DrawingView* view, int forced, int solid, float raise);
    void DrawDolly(DrawingView* view, int forced, int solid, int drawChildren, int drawBody);
    void DrawImportDolly(int solid, int drawBody);
    void UpdatePlateStacks();
    void DrawTakeOutArrow();

    int m_nPalletVersion = kCurrentVersion;
    int m_bLimit = 0;
    float m_fCursorX = 0, m_fCursorY = 0, m_fCursorZ = 0;
    float m_fRemainX = 0, m_fRemainY = 0, m_fRemainZ = 0;
    float m_fRowDepth = 0, m_fLayerHeight = 0;
    int m_bFull = 0;
    int m_nMaxCount = 0;
    float m_fChildLength = 0.3f, m_fChildWidth = 0.3f, m_fChildHeight = 0.2f;
    int m_nFillerCount = 0;
    int m_bCompactOnRemoval = 1;
    float m_fLoadOffsetY = 0;
    int m_nDollyMode = 0;
    CString m_strShiwakeText;
    CString m_strBatchID;
    CString m_strSeqId;
    int m_nDepalletizeCount = 0;
    CObList* m_pPendingList = nullptr;
    int m_bMissingComplete = 0;
    int m_bMarked = 0;
    int m_bShowPending = 0, m_bShowMarked = 0;
    float m_fXGap = 0.02f, m_fYGap = 0.0f, m_fZGap = 0.02f;
    float m_fVolumeCapacity = 1.0f;
    CString m_strShiwakeCode;
    int m_nStateFlags = 0;
    int m_nPurpose = 0;
    CDXFFileEntry* m_pSavedDxfFile = nullptr;
    CDXFDataEntry* m_pSavedDxfData = nullptr;
    CString m_strRouteInfo;
    CString m_strBunkiCode;
    int m_nLoadInfo = 0;
    int m_nTakeOutDirection = 0;
    int m_bTakeOut = 0;
    float m_fLastChildLength = 0;
    CMapStringToString m_mapAttributes;
    CMapStringToString m_mapTraceCodes;
    CLocalMatrixCalculator m_localMatrix;
    int m_nSpareValue = 0;
    int m_nPlateStackState = 0;
    float m_aWorldPoints[3][3] = {};  // position point, +x side point, +z side point

public:
    // ---- Depalletizing: the number of cases a depalletizing station takes off this pallet ------
    virtual int GetUnloadCount() { return m_nDepalletizeCount; }
};
