#pragma once
// CGLNykaTrack: the arrival truck, a scenery device drawn as a cab-over lorry at a receiving point.
// It keeps a barcode and a destination, takes no loads and reacts to no message; its length,
// width and height are shape factors of the body, shown in its sheet as metres (2.68 L, 1.75 W,
// 22 H).
#include "core/GLElement.h"

struct ProfileTarget;

class CGLNykaTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLNykaTrack)
public:
    static constexpr const char* kIniSection = "Track";
    static constexpr const char* kNamePrefix = "TRACK_";
    // The metres of the sheet per unit of the shape factors.
    static constexpr float kLengthFactor = 2.68f;
    static constexpr float kWidthFactor = 1.75f;
    static constexpr float kHeightFactor = 22.0f;

    CGLNykaTrack();
    CGLNykaTrack(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLNykaTrack() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    // The base step, then asleep: nothing on the truck changes during a run.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- The truck's own operations -----------------------------------------------------------
    virtual double ParseFloat(CString text);
    virtual CString FormatFloat(float value);
    virtual void WriteDefaultParameters(CString section, CString path);
    virtual void ReadDefaultParameters(CString section, CString path);
    virtual void SetDisplayHeight(float value) { SetHeight(value / kHeightFactor); }
    virtual void SetDisplayLength(float value) { SetLength(value / kLengthFactor); }
    virtual void SetDisplayWidth(float value) { SetWidth(value / kWidthFactor); }
    virtual float GetDisplayHeight() { return kHeightFactor * m_fHeight; }
    virtual float GetDisplayLength() { return kLengthFactor * m_fLength; }
    virtual float GetDisplayWidth() { return kWidthFactor * m_fWidth; }

    float GetReserved() const { return m_fReserved; }
    void SetReserved(float value) { m_fReserved = value; }
    // The sheet's bound metres.
    float GetShownLength() const { return m_fDispLength; }
    float GetShownHeight() const { return m_fDispHeight; }
    float GetShownWidth() const { return m_fDispWidth; }
    void SetShownSize(float length, float height, float width) {
        m_fDispLength = length, m_fDispHeight = height, m_fDispWidth = width;
    }

protected:
    void SyncDefaultKeys(const ProfileTarget& target);

    float m_fDispLength = 0.0f;
    float m_fDispWidth = 0.0f;
    float m_fDispHeight = 0.0f;
    int m_nTrackVersion = 3;
    float m_fReserved = 1.0f;
};
