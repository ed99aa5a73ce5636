#pragma once
// CGLShkaTrack: the shipping truck, drawn as the arrival truck's lorry, which takes every load
// pushed into it and keeps it in its child list, in the order of arrival, for the rest of the run.
// It hands nothing on and reacts to no message; its reset leaves the loads alone.
#include "core/GLElement.h"

class CGLShkaTrack : public CGLElement {
    KX_DECLARE_SERIAL(CGLShkaTrack)
public:
    static constexpr const char* kNamePrefix = "SHKA_TRACK_";

    CGLShkaTrack();
    CGLShkaTrack(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLShkaTrack() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    float GetChildLength() override { return m_fChildLength; }
    float GetChildWidth() override { return m_fChildWidth; }
    float GetChildHeight() override { return m_fChildHeight; }
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    BOOL Reset() override { return 1; }
    void GetContextMenu(DrawingView* view, int x, int y) override;
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    CGLElement* CreateInstance() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    int ApplyProperties() override;
    void Copy(CGLElement* target) override;

    // The frame each load is drawn in, relative to the truck's placement: the loads stand on the
    // box floor, one after another from its rear end forward, centred across. Out: the offset
    // that moves the load from its own position to its place on the truck.
    void GetLoadDrawOffset(CGLElement* load, float rearOffset, float& dx, float& dy, float& dz);
    void GetOldColor(float& red, float& green, float& blue) const {
        red = m_fOldColorRed, green = m_fOldColorGreen, blue = m_fOldColorBlue;
    }
    void SetOldColor(float red, float green, float blue) {
        m_fOldColorRed = red, m_fOldColorGreen = green, m_fOldColorBlue = blue;
    }
    void SetChildSize(float length, float width, float height) {
        m_fChildLength = length, m_fChildWidth = width, m_fChildHeight = height;
    }
    void SetShownSize(float length, float height, float width) {
        m_fDispLength = length, m_fDispHeight = height, m_fDispWidth = width;
    }
    float GetShownLength() const { return m_fDispLength; }

protected:
    void SerializeCurrent(CArchive& ar);

    int m_nTrackVersion = 3;
    float m_fChildHeight = 0.1f;
    float m_fChildLength = 2.0f;
    float m_fChildWidth = 1.0f;
    float m_fOldHeight = 0.0f, m_fOldLength = 0.0f, m_fOldWidth = 0.0f;
    float m_fOldColorRed = 0.3f, m_fOldColorGreen = 0.3f, m_fOldColorBlue = 0.8f;
    float m_fDispLength = 0.0f, m_fDispWidth = 0.0f, m_fDispHeight = 0.0f;
};
