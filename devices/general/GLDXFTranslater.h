#pragma once
// CGLDXFTranslater: a station in a conveyor line that gives passing loads a drawing. It holds a
// DXF drawing and a part size; while the drawing is switched on, every load it hands to its next
// device takes the part size, the drawing and the drawing's placement, so that it is shown as the
// imported part. It carries nothing itself: a load offered to it is passed on at once. Placed with
// the name prefix "DXF_TRANSLATER_"; keeps per-device defaults in the section "DXF Translater".
#include "core/GLElement.h"

class CGLDXFTranslater : public CGLElement {
    KX_DECLARE_SERIAL(CGLDXFTranslater)
public:
    static constexpr const char* kTypeText = "DXF Translater";
    static constexpr const char* kNamePrefix = "DXF_TRANSLATER_";

    // A new translater holds an empty, switched-off drawing.
    CGLDXFTranslater();
    // Lets the document forget the drawing (the loads that took it show their own again), then,
    // unless the document is closing, its group and its carrier forget the translater.
    ~CGLDXFTranslater() override;

    // After the element part: int version (1), float part length, part width, part height. A
    // translater read from a file of version below 20 registers its drawing with the document.
    void Serialize(CArchive& ar) override;
    // The base list without colours 2 and 3 and the form.
    void BuildParameterList(CPtrList* list) override;
    // The common groups without "Speed", "BarCode", "Form", "Color2" and "Color3", and a group
    // "Part" with "Length", "Height" and "Width" (the part size).
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Hands the load to the next device, with the part size and the drawing while the drawing is
    // on. Refused (0) when switched off, without a next device, or when half the load's length is
    // not less than the next device's entry space; a refused load keeps its sizes and its drawing.
    BOOL AcceptLoad(CGLElement* load) override;
    // The gate (two side walls and a top beam) in colour 1; the drawing is shown by the loads.
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The next device's entry space for the load as it will arrive (with the part size while the
    // drawing is on); 0 without a load, switched off or without a next device.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;
    // Follows the sheet's drawing row: a newly chosen file is read and measured, and the loads
    // showing the drawing are rebuilt; a drawing switched off is emptied. Answers 1.
    int ApplyProperties() override;
    void SyncDefaultParameters(int write) override;
    int HasDefaultParameters() override { return 1; }

    // ---- Per-device defaults: "%-f" texts, written and read key by key ----------------------------
    virtual float ParseDefaultValue(CString text);
    virtual CString FormatDefaultValue(float value);
    virtual void WriteDefaults(CString section, CString path);
    virtual void ReadDefaults(CString section, CString path);

    virtual float GetPartLength() { return m_fPartLength; }
    virtual void SetPartLength(float v) { m_fPartLength = v; }
    virtual float GetPartWidth() { return m_fPartWidth; }
    virtual void SetPartWidth(float v) { m_fPartWidth = v; }
    virtual float GetPartHeight() { return m_fPartHeight; }
    virtual void SetPartHeight(float v) { m_fPartHeight = v; }

    // True while the drawing is switched on.
    bool IsDrawingOn() const;

protected:
    int m_nTranslaterVersion = 1;
    float m_fPartLength = 0.5f;
    float m_fPartWidth = 0.5f;
    float m_fPartHeight = 0.5f;
};
