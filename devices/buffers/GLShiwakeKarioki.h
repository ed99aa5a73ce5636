#pragma once
// CGLShiwakeKarioki: the sorting temporary-placement area. Cage loads stand in it, each with a
// destination, and its sort-code table tells which cage serves which sort code. It is the plain
// area with its own initial values, record version, sheet and three more flat-list entries.
#include "devices/buffers/GLKarioki.h"

class CGLShiwakeKarioki : public CGLKarioki {
    KX_DECLARE_SERIAL(CGLShiwakeKarioki)
public:
    static constexpr const char* kNamePrefix = "SHIWAKE_KARIOKI_";
    static constexpr int kShiwakeVersion = 2;

    CGLShiwakeKarioki();
    CGLShiwakeKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    CGLElement* CreateInstance() override { return new CGLShiwakeKarioki; }

    // The area's record, then the own version; a version-1 record carries the data file name and
    // the sort-code table after it.
    void Serialize(CArchive& ar) override;
    // Colour 1 red 0.8 and the default sort-code file, whatever the area's defaults say.
    int Init() override;
    // The sheet "shiwake karioki parameters".
    int EditProperties() override;
    // The loads are laid out again only when the size changed; the arrangement and the second
    // sides are left as they were.
    int ApplyProperties() override;
    // The area's list, "DataFileName" again, then "OldWidth", "OldLength", "OldHeight".
    void BuildParameterList(CPtrList* list) override;

    virtual float GetOldWidth() { return m_fShiwakeOldWidth; }
    virtual void SetOldWidth(float v) { m_fShiwakeOldWidth = v; }
    virtual float GetOldLength() { return m_fShiwakeOldLength; }
    virtual void SetOldLength(float v) { m_fShiwakeOldLength = v; }
    virtual float GetOldHeight() { return m_fShiwakeOldHeight; }
    virtual void SetOldHeight(float v) { m_fShiwakeOldHeight = v; }

    int m_nShiwakeVersion = kShiwakeVersion;
    float m_fShiwakeOldWidth = 0;
    float m_fShiwakeOldLength = 0;
    float m_fShiwakeOldHeight = 0;
};
