#pragma once
// CGLPartStore: a roll cage at the end of a line. Every load handed to it is laid down in rows
// along its length, rows side by side across its width and layers on top, in the order of
// arrival, and stays until the store is reset or deleted. With "Limit" on, a store whose height is
// used up refuses further loads (its entry space drops to -1 until the next reset), so that they
// wait on the device in front; with "Limit" off it keeps stacking above its frame.
#include "core/GLElement.h"

class CParameterSheetBuilder;
struct ProfileTarget;

class CGLPartStore : public CGLElement {
    KX_DECLARE_SERIAL(CGLPartStore)
public:
    static constexpr const char* kIniSection = "PartStore";
    static constexpr const char* kNamePrefix = "PART_STORE_";
    // A thirtieth of the length or width, in single precision, kept free at the cage's sides.
    static constexpr float kMarginFactor = 0.0333333f;
    // Room between two loads of a row and between two rows.
    static constexpr float kGap = 0.02f;

    CGLPartStore();
    ~CGLPartStore() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    void GetPosition(float* x, float* y, float* z) override;
    void GetExitPosition(float* x, float* y, float* z) override;
    void GetCenterPosition(float* x, float* y, float* z) override;  // the entry point
    int Init() override;
    // Empties the store and puts the cursors back at the cage's corner.
    BOOL Reset() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The store (and the cart) works as loads are handed to it; its step has nothing to do and sleeps.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override {
        if (!source) FallAsleep();
        return 1;
    }
    int EditProperties() override;
    BOOL OpenView() override { return FALSE; }  // a double click opens no window
    void SyncDefaultParameters(int write) override;  // section "PartStore"
    int HasDefaultParameters() override { return 1; }

    // ---- The store's own operations -----------------------------------------------------------
    virtual void GetSidePoint(float* x, float* y, float* z);
    virtual float ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);

    int GetLimitFlag() { return m_bLimit; }
    void SetLimitFlag(int on) { m_bLimit = on; }
    float GetRowFreeLength() const { return m_fRowFreeLength; }
    float GetFreeHeight() const { return m_fFreeHeight; }
    float GetFreeWidth() const { return m_fFreeWidth; }
    float GetRowCursor() const { return m_fRowCursor; }
    float GetLayerFloor() const { return m_fLayerFloor; }
    float GetRowPosition() const { return m_fRowPosition; }
    float GetRowWidest() const { return m_fRowWidest; }
    float GetLayerTallest() const { return m_fLayerTallest; }

protected:
    // The sheet's rows from the limit check to the visible check: limit, size, bottom and frame
    // colours, visible.
    void AddStoreRows(CParameterSheetBuilder& builder);
    // The world points of the store's frame: position (L/2, 0, W/2), exit and entry (L/2, 0, W + 0.3)
    // and side (0, 0, L/2 + 0.4).
    void ComputeReferencePoints();
    void SyncDefaultKeys(const ProfileTarget& target);
    // The record of files without the version header.
    void SerializeOldLayout(CArchive& ar);
    // Removes every held load from the document: queued while a run goes on, at once otherwise.
    void RemoveHeldLoads(BOOL immediate);

    float m_fRowFreeLength = 0;
    float m_fFreeHeight = 0;
    float m_fFreeWidth = 0;
    float m_fRowCursor = 0;
    float m_fLayerFloor = 0;
    float m_fRowPosition = 0;
    float m_fRowWidest = 0;
    float m_fLayerTallest = 0;
    float m_vSidePoint[3] = {};
    int m_bLimit = 0;
    int m_nVersion = 2;
    float m_vPositionPoint[3] = {};
    float m_vEntryPoint[3] = {};
};
