#pragma once
// CGLBoxOfCarton: a product carton, a quantity of pieces of one product in one pack unit, BARA
// (loose pieces), INNER (inner pack) or OUTER (outer case). It knows the pack data of its product
// (pieces per pack, inners per outer, size and form of each unit) and takes its size, form and
// colour from the unit it is in. Conveyors and sorters route it like a box.
#include <cstdint>
#include <memory>

#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/LoadSupport.h"
#include "fw/StringMap.h"

class CGeneralDialogPage7;
class CProductMaster;

class CGLBoxOfCarton : public CGLElement {
    KX_DECLARE_SERIAL(CGLBoxOfCarton)
public:
    // Pack unit codes.
    enum : int { UNIT_BARA = 0, UNIT_INNER = 1, UNIT_OUTER = 2 };

    // Size, pieces per pack and form of one pack unit.
    struct UnitData {
        float width = 0.0f, height = 0.0f, length = 0.0f;
        int pieces = 0;
        int form = 0;
    };

    CGLBoxOfCarton();
    CGLBoxOfCarton(float x, float y, float z, CString name, CString barcode, int number, float length,
                   float height, float width, float red, float green, float blue, CGLElement* parent);
    ~CGLBoxOfCarton() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Parameter rows (LoadParameterLists.cpp); values are looked up through the class's rows.
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    BOOL Reset() override;  // deselects and empties the attributes
    bool IsSteppable() override { return false; }
    // The sheet "BoxOfCarton": size, form, colour, texts and division count, with the goods page.
    int EditProperties() override;
    int ApplyProperties() override;  // limits the division to 3..24
    void DestroyProperties() override;  // the goods page leaves the sheet first
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    // A new carton "Box_Of_Carton_" + four digits on the shared element instance counter, with this
    // carton's size and colour, barcode "barcode001", at the origin, with no carrier.
    CGLElement* CreateInstance() override;
    void Draw(DrawingView* view, int forced, int solid) override;
    CString GetLoadText() override { return m_strProductCode; }
    int GetItemCount() override { return m_nQuantity; }
    int CountContents() override { return m_nQuantity; }
    int CountChildren(int flag) override;
    // An inner carton is one case unit.
    int CheckChildren() override { return m_strPackUnit == "INNER" ? 1 : 0; }
    int GetPackUnit() override;
    void GetPackUnitInfo(int unit) override;
    int SumChildProducts(CString code, CString ticket) override;
    int CountChildProducts(CString code, CString ticket, int count) override;
    void SetLoadRoute(CStringList* route) override;
    CString GetTraceCode() override;
    void SetTraceCode(CString code) override;
    void HasProductCode(CMapStringToPtr* map) override;
    void AddProductCode(CMapStringToPtr* map) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    float GetLength() override;
    float GetWidth() override;
    float GetLengthFor(int kind) override;
    void GetAttribute(int operation, CString key, CString* value) override;
    int IsBoxValue(int position) override;
    int SetBoxValue(int position) override;
    int SetBoxText(int from, int to) override;
    CString GetBunkiCode() override { return m_strBunkiCode; }
    void SetBoxFlagText(CString text) override { m_strBunkiCode = text; }
    CString GetRouteText() override { return m_strRouteInfo; }
    void SetRouteText(CString text) override { m_strRouteInfo = text; }
    void SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) override;
    void RestoreTexture() override;
    BOOL GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) override;
    // A record that failed after the set-aside pair lets go of the lent records nobody else took.
    void ForgetFailedRead() override;
    CString GetShiwakeCode() override { return m_strShiwakeCode; }
    void SetShiwakeCode(CString code) override { m_strShiwakeCode = code; }
    void SetWorkMode(CString text) override { m_strDestBarcode = text; }
    CString GetShiwakeText() override { return m_strDestBarcode; }
    void SetSequenceId(CString text) override { m_strSequenceId = text; }
    CString GetSequenceId() override { return m_strSequenceId; }
    void SetBatchLast(int flag) override { m_bBatchLast = flag; }
    int IsBatchLast() override { return m_bBatchLast; }
    int GetPickState() override { return m_bHandOver; }
    void SetPickState(int state) override { m_bHandOver = state; }
    // The hand-over mark is the pallet-end mark that a depalletizing station leaves on its last case.
    int IsPalletizingEndProduct() override { return m_bHandOver != 0; }
    void SetPurpose(int purpose) override { m_nPurpose = purpose; }
    int GetPurpose() override { return m_nPurpose; }
    CString GetGroupText() override { return m_strGroupText; }
    CString GetKubunText(int kind) override;
    void SetKubunText(int kind, CString text) override;
    // The product master's value per piece of the current unit times the quantity; 0 without a
    // product master.
    double GetChildProductTotal() override;
    // Files the product under "code:ticket" (mode 0) or "code" (mode 1) in map1 and its name under
    // the same key in map2, each only when absent, for a product the master knows.
    void ForEachChildList(CMapStringToPtr* map1, CMapStringToPtr* map2, int mode) override;

    // ---- The carton's own operations ----------------------------------------------------------
    virtual CString GetExtraText1() { return m_strExtraText1; }
    virtual void SetExtraText1(CString text) { m_strExtraText1 = text; }
    virtual void SetGroupText(CString text) { m_strGroupText = text; }
    virtual CString GetExtraText2() { return m_strExtraText2; }
    virtual void SetExtraText2(CString text) { m_strExtraText2 = text; }
    virtual void SetCategoryText(int index, CString text);
    virtual CString GetCategoryText(int index);
    // n <= 0: null; n >= the quantity: this carton; otherwise a new carton of the document with
    // this product and n pieces, taken from this one.
    virtual CGLBoxOfCarton* SplitOff(int n);
    virtual CString GetExtraText3() { return m_strExtraText3; }
    virtual void SetExtraText3(CString text) { m_strExtraText3 = text; }
    virtual CString GetPackKubun() { return m_strPackKubun; }
    virtual void SetPackKubun(CString text) { m_strPackKubun = text; }
    // The texts the sorter stamps on the carton: the second division text (the pack division),
    // the item ID and the work-division texts by index (0 to 3; others are ignored).
    void SetKubunText2(CString text) { m_strPackKubun = text; }
    CString GetItemID() const { return m_strItemID; }
    void SetItemID(const CString& id) { m_strItemID = id; }
    CString GetWorkKubun(int index) const { return index >= 0 && index < 4 ? m_astrWorkKubun[index] : CString(); }
    void SetWorkKubun(int index, const CString& text) {
        if (index >= 0 && index < 4) m_astrWorkKubun[index] = text;
    }
    virtual CString GetLocationDivision() { return m_strLocationDivision; }
    virtual void SetLocationDivision(CString text) { m_strLocationDivision = text; }
    virtual CString GetLoadingPosition() { return m_strLoadingPosition; }
    // Also sets bank, bay and level from the location text.
    virtual void SetLoadingPosition(CString text);
    virtual void GetGroupNumber(int* number) { *number = m_nGroupNumber; }
    virtual void SetGroupNumber(int number) { m_nGroupNumber = number; }
    virtual CString GetPackUnitText() { return m_strPackUnit; }
    virtual void SetProductCode(CString code) { m_strProductCode = code; }
    // "OUTER", "INNER" or "BARA" (any case); anything else is BARA. Takes that unit's size and form.
    virtual void SetPackUnitText(CString text);
    virtual void SetQuantity(int n) { m_nQuantity = n; }
    virtual int AddQuantity(int n) { m_nQuantity += n; return n; }
    virtual void CopyProductInfo(CGLBoxOfCarton* target);
    virtual void SetTable9(const uint32_t values[9][2]);
    virtual void SetTable16(const uint32_t values[16][2]);
    virtual void SetExtraValue1(int v) { m_nExtraValue1 = v; }
    virtual void SetExtraValue2(int v) { m_nExtraValue2 = v; }
    virtual void SetExtraValue3(int v) { m_nExtraValue3 = v; }
    virtual int GetBaraPieces() { return m_aUnit[UNIT_BARA].pieces; }
    virtual void SetBaraPieces(int n) { m_aUnit[UNIT_BARA].pieces = n; }
    virtual int GetInnerPieces() { return m_aUnit[UNIT_INNER].pieces; }
    virtual void SetInnerPieces(int n) { m_aUnit[UNIT_INNER].pieces = n; }
    virtual int GetOuterPieces() { return m_aUnit[UNIT_OUTER].pieces; }
    virtual void SetOuterPieces(int n) { m_aUnit[UNIT_OUTER].pieces = n; }
    virtual int GetInnersPerOuter() { return m_nInnersPerOuter; }
    virtual void SetInnersPerOuter(int n) { m_nInnersPerOuter = n; }
    virtual void GetBaraSize(float* length, float* width, float* height) { GetUnitSize(UNIT_BARA, length, width, height); }
    virtual void GetInnerSize(float* length, float* width, float* height) { GetUnitSize(UNIT_INNER, length, width, height); }
    virtual void GetOuterSize(float* length, float* width, float* height) { GetUnitSize(UNIT_OUTER, length, width, height); }
    virtual void SetBaraSize(float length, float width, float height) { SetUnitSize(UNIT_BARA, length, width, height); }
    virtual void SetInnerSize(float length, float width, float height) { SetUnitSize(UNIT_INNER, length, width, height); }
    virtual void SetOuterSize(float length, float width, float height) { SetUnitSize(UNIT_OUTER, length, width, height); }
    virtual int GetExtraValue4() { return m_nExtraValue4; }
    virtual void SetExtraValue4(int v) { m_nExtraValue4 = v; }
    virtual int GetDivisionCount() { return m_nDivision; }
    virtual void SetDivisionCount(int count);  // limited to 3..24
    virtual void UpdateWorldPosition(DrawingView* view);

    // ---- Further operations -------------------------------------------------------------------
    // Each unit's size, colour (unit i as colour i + 1), pieces per pack and form from the record.
    void SetFromProductMaster(const CProductMaster& record);
    // True when the element is a carton of the same product code and ticket number.
    bool IsSameProduct(CGLElement* element);
    // Splits the pieces into new document cartons of the named unit ("bara", "inner", "outer"),
    // appended to the list. A quantity below -1 or a pack size that is not positive shows its
    // message and stops the run with the simulation error.
    void SplitIntoPacks(const CString& unit, CObList* out);
    // Sum of the item counts of the cartons in the list.
    static int CountCartonsInList(CObList* list);

    void SetUnitForm(int unit, int form) { if (unit >= 0 && unit < 3) m_aUnit[unit].form = form; }
    int GetUnitForm(int unit) const { return unit >= 0 && unit < 3 ? m_aUnit[unit].form : 0; }
    CString GetCartonText() const { return m_strTicketNumber; }
    void SetTicketNumber(const CString& text) { m_strTicketNumber = text; }
    int GetHandOver() const { return m_bHandOver; }
    // The last carton of its truck load: the carton marked for hand-over when its list was unloaded.
    bool IsTrackEndProduct() const { return m_bHandOver != 0; }
    CMapStringToString& GetAttributeMap() { return m_mapAttributes; }
    CMapStringToString& GetTraceCodes() { return m_mapTraceCodes; }
    CGeneralDialogPage7* GetGoodsPage() const { return m_pGoodsPage.get(); }

    // The carton's own part of its record (after the element part).
    void SerializeCartonPart(CArchive& ar);

protected:
    LoadModelPair ModelPair() { return {m_pDxfDrawing, m_pDxfData, m_pSavedDxfFile, m_pSavedDxfData}; }
    void GetUnitSize(int unit, float* length, float* width, float* height);
    void SetUnitSize(int unit, float length, float width, float height);
    // A new document carton with this product, the quantity and the unit text.
    CGLBoxOfCarton* NewPack(int quantity, const CString& unit);

    CLocalMatrixCalculator m_localMatrix;
    std::unique_ptr<CGeneralDialogPage7> m_pGoodsPage;  // while the sheet is open
    CString m_strBunkiCode;
    CString m_strRouteInfo;
    CDXFFileEntry* m_pSavedDxfFile = nullptr;
    CDXFDataEntry* m_pSavedDxfData = nullptr;
    CMapStringToString m_mapTraceCodes;
    CMapStringToString m_mapAttributes;
    CString m_strExtraText2;
    CString m_strTicketNumber;
    CString m_strGroupText;
    CString m_strExtraText1;
    CString m_strSequenceId;
    CString m_astrCategoryText[3];
    CString m_strDestBarcode;
    CString m_strKubun1;
    CString m_strKubun3;
    int m_nCartonValue = 0;
    int m_nDivision = 6;
    CString m_strExtraText3;
    CString m_strPackKubun;
    CString m_strItemID;
    CString m_astrWorkKubun[4];
    CString m_strShiwakeCode = "UNKNOWN";
    int m_bBatchLast = 0;
    uint32_t m_aTable9[9][2] = {};
    uint32_t m_aTable16[16][2] = {};
    int m_nExtraValue1 = 0, m_nExtraValue2 = 0, m_nExtraValue3 = 0;
    CString m_strProductCode = "none";
    CString m_strPackUnit = "BARA";
    int m_nQuantity = 0;
    int m_nInnersPerOuter = 0;
    int m_nGroupNumber = 0;
    UnitData m_aUnit[3];
    CString m_strLoadingPosition;
    CString m_strLocationDivision;
    int m_bHandOver = 0;
    int m_nExtraValue4 = 0;
    int m_nPurpose = 0;
    int m_nCartonVersion = 19;

public:
    // ---- The packing case id ------------------------------------------------------------------
    // The id the packing case is known by: its barcode, which the script's case-id commands write.
    virtual CString GetCaseId() { return GetBarcode(); }
};
