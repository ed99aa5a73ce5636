#pragma once
// CGLBox: the simplest load, a block or a cylinder that sources generate and carriers move. It
// carries the identity texts that routing devices read (barcode, destination, route information,
// a branch code that doubles as a string of '0'/'1' flags), run-time attributes, and can borrow
// another element's imported drawing. A box never steps by itself.
#include "core/GLElement.h"
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/LoadSupport.h"
#include "fw/StringMap.h"

class CParameterSheetBuilder;

// The shape rows the box and the part source share: the form (cube, upright or lying column) and
// the division count of the round shapes.
void ShapeRows(int* form, int* divisionCount, CParameterSheetBuilder& builder);

class CGLBox : public CGLElement {
    KX_DECLARE_SERIAL(CGLBox)
public:
    CGLBox();
    CGLBox(float x, float y, float z, CString name, CString barcode, int number, float length, float height,
           float width, float red, float green, float blue, CGLElement* parent);
    ~CGLBox() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Parameter rows (LoadParameterLists.cpp); values are looked up through the class's rows.
    void BuildParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    BOOL Reset() override;  // empties the attributes only
    bool IsSteppable() override { return false; }
    int EditProperties() override;   // GLBoxProperties.cpp
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    int ApplyProperties() override;  // a division count below 3 becomes 3
    void Draw(DrawingView* view, int forced, int solid) override;
    // Asked for every carried load in every step: a box drawn on its own, or one not turned,
    // answers its plain length without working out the footprint (the memo would answer the same).
    float GetLength() override {
        if (IsDrawable() || GetYRotation() == 0.0f) return m_fLength;
        return m_footprint.LengthOf(this, m_fLength, m_fWidth);
    }
    float GetWidth() override;
    float GetLengthFor(int kind) override;
    double GetChildProductTotal() override;  // the volume
    int CountChildren(int flag) override { return 1; }
    int GetPurpose() override { return 1; }
    BOOL GetArrowState() override { return 0; }
    int GetPickState() override { return m_nPickState; }
    void SetPickState(int state) override { m_nPickState = state; }
    int IsPalletizingEndProduct() override { return m_nPickState != 0; }
    CString GetBunkiCode() override { return m_strBunkiCode; }
    void SetBoxFlagText(CString text) override { m_strBunkiCode = text; }
    int IsBoxValue(int position) override;
    int SetBoxValue(int position) override;
    int SetBoxText(int from, int to) override;
    CString GetRouteText() override { return m_strRouteInfo; }
    void SetRouteText(CString text) override { m_strRouteInfo = text; }
    void SetLoadRoute(CStringList* route) override;
    void GetAttribute(int operation, CString key, CString* value) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    void SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) override;
    void RestoreTexture() override;
    BOOL GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) override;
    // A record that failed after the set-aside pair lets go of the lent records nobody else took.
    void ForgetFailedRead() override;

    // ---- The box's own operations -------------------------------------------------------------
    virtual int GetDivisionCount() { return m_nDivisionCount; }
    virtual void SetDivisionCount(int count) { m_nDivisionCount = count; }
    virtual void SetWorldPositionX(float x) { m_fRefPointX = x; }
    virtual float GetWorldPositionX() { return m_fRefPointX; }
    virtual void SetWorldPositionY(float y) { m_fRefPointY = y; }
    virtual float GetWorldPositionY() { return m_fRefPointY; }
    virtual void SetWorldPositionZ(float z) { m_fRefPointZ = z; }
    virtual float GetWorldPositionZ() { return m_fRefPointZ; }
    // Captures the modelview of the box's drawing and keeps the world position of its origin.
    virtual void UpdateWorldPosition(DrawingView* view);

    // A destination held back while a device sends the box elsewhere.
    void SetText(const CString& text) { m_strHeldDestination = text; }
    CString GetText() const { return m_strHeldDestination; }

    // The box's own part of its record (after the element part), whose loading depends on the
    // version of the element part read before it: below 16 the box keeps its defaults.
    void SerializeBoxPart(CArchive& ar, int elementVersion);

    CMapStringToString& GetAttributeMap() { return m_mapAttributes; }
    CDXFFileEntry* GetSavedDxfFile() const { return m_pSavedDxfFile; }
    CDXFDataEntry* GetSavedDxfData() const { return m_pSavedDxfData; }

protected:
    LoadModelPair ModelPair() { return {m_pDxfDrawing, m_pDxfData, m_pSavedDxfFile, m_pSavedDxfData}; }

    CLocalMatrixCalculator m_localMatrix;
    CString m_strBunkiCode;
    CString m_strRouteInfo;
    CMapStringToString m_mapAttributes;
    int m_nPickState = 0;
    int m_nDivisionCount = 20;
    int m_nBoxVersion = 5;
    CDXFFileEntry* m_pSavedDxfFile = nullptr;
    CDXFDataEntry* m_pSavedDxfData = nullptr;
    CString m_strHeldDestination;
};
