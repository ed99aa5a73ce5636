#pragma once
// CGLOricon: the folding container, the crate in which loose pieces are picked and carried. It is
// a pallet of loose goods (placed loads and a product stock) with its own shapes (container,
// simple box, cage cart, column, box cart), a second flag text beside the branch code, two display
// marks, the ready test of its outer packs and its own record part.
#include "core/LocalMatrixCalculator.h"
#include "devices/loads/pallets/GLPalletOfBara.h"

class CDXFDataEntry;
class CParameterSheetBuilder;
class CDXFFileEntry;
struct LoadModelPair;

class CGLOricon : public CGLPalletOfBara {
    KX_DECLARE_SERIAL(CGLOricon)
public:
    static constexpr int kOriconVersion = 8;
    // The forms (m_nForm).
    enum : int { FORM_ORICON = 0, FORM_SIMPLE = 1, FORM_CAGE_CART = 2, FORM_COLUMN = 3, FORM_BOX_CART = 4 };

    CGLOricon();
    CGLOricon(float x, float y, float z, CString name, int number, CKorvexDoc* document, CGLElement* parent);
    ~CGLOricon() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    int GetPackUnit() override { return 1; }
    void BuildParameterList(CPtrList* list) override;
    int CanBeSelected() override { return m_nForm == FORM_CAGE_CART || m_nForm == FORM_BOX_CART ? 0 : 1; }
    void Draw(DrawingView* view, int forced, int solid) override;
    int ClearCodeDigit(int position) override;
    int SetBoxText(int from, int to) override;
    // The area flags (a picking router's, for the container or cart it fills) are the work flags.
    void SetAreaFlagText(CString text) override { m_strWorkFlags = text; }
    float GetWidth() override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Carried: where the carrier puts the container, unless the carrier only answers its own place;
    // otherwise the world points the last drawing cached (the exit and the centre lie 0.7 ahead).
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;
    // Captures the modelview and caches the world points of the origin and of (0.7, 0, 0).
    void UpdateWorldPosition(DrawingView* view) override;
    void SwapTexture(CDXFFileEntry* file, CDXFDataEntry* data) override;
    void RestoreTexture() override;
    BOOL GetSetAsideDrawing(CDXFFileEntry** file, CDXFDataEntry** data) override;
    // A record that failed after the set-aside pair lets go of the lent records nobody else took.
    void ForgetFailedRead() override;
    bool IsFoldingContainer() override { return true; }
    bool IsOuterPackComplete() override;
    int IsInUse() override { return m_bInUse; }
    int SumInstructionValue() override { return 0; }
    // The container is one case unit, with the case units it holds.
    int CheckChildren() override { return 1 + CGLPalletOfBara::CheckChildren(); }

    // The next flagged position of the branch code after current (counted from 0), wrapping round;
    // answered counting from 1. -1 when nothing else is flagged, the work is done or current lies
    // outside the code.
    using CGLElement::FindConveyorIndex;
    int FindConveyorIndex(int current);

    // The pallet and frame colour rows and the form row with the five container forms, in that
    // order, of the colour and form page; the form row is bound to form.
    static void AddContainerFormRows(CParameterSheetBuilder& builder, int* form);

    // ---- The container's own operations --------------------------------------------------------
    virtual bool HasChildOricon();
    // The item ID and the work-division texts by index (0 to 3; others are ignored) that the
    // sorter stamps on the container.
    CString GetItemID() const { return m_strItemID; }
    void SetItemID(const CString& id) { m_strItemID = id; }
    CString GetWorkKubun(int index) const { return index >= 0 && index < 4 ? m_astrWorkKubun[index] : CString(); }
    void SetWorkKubun(int index, const CString& text) {
        if (index >= 0 && index < 4) m_astrWorkKubun[index] = text;
    }
    virtual float GetCycleTime() { return m_fCycleTime; }
    virtual void SetCycleTime(float time) { m_fCycleTime = time; }
    virtual int GetDivision() { return m_nDivision; }
    virtual void SetDivision(int division);
    virtual void SetShowPendingInRed(int on) { m_bShowPendingInRed = on ? 1 : 0; }
    virtual void SetShowMarkInBlue(int on) { m_bShowMarkInBlue = on ? 1 : 0; }

    void SetWorkFlags(CString text) { m_strWorkFlags = text; }
    CString GetWorkFlags() { return m_strWorkFlags; }
    void SetInUse(int on) { m_bInUse = on; }
    // A closed container is packed and done: it is no source of pieces any more.
    void SetClosed(int on) { m_bClosed = on ? 1 : 0; }
    int IsClosed() const { return m_bClosed; }
    int GetShowPendingInRed() const { return m_bShowPendingInRed; }
    int GetShowMarkInBlue() const { return m_bShowMarkInBlue; }
    CDXFFileEntry* GetSavedDxfFile() const { return m_pSavedDxfFile; }
    CDXFDataEntry* GetSavedDxfData() const { return m_pSavedDxfData; }

protected:
    LoadModelPair ModelPair();
    void CarriedPoint(int kind, const float cached[3], float* x, float* y, float* z);
    void DrawFigure(DrawingView* view, int forced, int solid);

    CLocalMatrixCalculator m_localMatrixOricon;
    float m_aExitPoint[3] = {};  // world point of the local (0.7, 0, 0)

    CDXFFileEntry* m_pSavedDxfFile = nullptr;
    CDXFDataEntry* m_pSavedDxfData = nullptr;
    int m_bInUse = 0;
    int m_bClosed = 0;
    CString m_strWorkFlags;
    CString m_strItemID;
    CString m_astrWorkKubun[4];
    int m_nDivision = 6;
    int m_bShowMarkInBlue = 0;
    int m_bShowPendingInRed = 0;
    int m_nOriconVersion = kOriconVersion;
    // The cycle time devices read through the parameter "CycleTime".
    float m_fCycleTime = 0;

public:
    // ---- The packing case id ------------------------------------------------------------------
    // The id the packing case is known by: its barcode, which the script's case-id commands write.
    virtual CString GetCaseId() { return GetBarcode(); }
};
