#pragma once
// CGL3DText: a text shown in the 3D scene as extruded outline glyphs, optionally on a coloured board
// behind it, either fixed in the model (form 0) or turned to the viewer (form 1). Placed with the
// name prefix "3D_TEXT_"; keeps per-device defaults in the section "3DText". Devices and scripts
// change what it shows through the parameters "Text", "FloatText", "IntText" and "BoolText".
#include "core/ShapeElement.h"
#include "fw/List.h"

class CGL3DText : public CShapeElement {
    KX_DECLARE_SERIAL(CGL3DText)
public:
    static constexpr const char* kTypeText = "3DText";
    static constexpr const char* kNamePrefix = "3D_TEXT_";
    static constexpr int kRecordVersion = 3;

    CGL3DText();

    // After the base record: int version, the text, int font index, three reserved ints, int board
    // visible, int automatic width (version 2 on), int multi-line (version 3).
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    int EditProperties() override;
    float GetDimensionForKind(int kind, int which) override;
    int HasDefaultParameters() override { return 1; }

    virtual CString GetText() { return m_strText; }
    virtual void SetText(CString text) { m_strText = text; }
    virtual int GetFontIndex() { return m_nFontIndex; }
    virtual void SetFontIndex(int index) { m_nFontIndex = index; }
    virtual int GetBoardVisible() { return m_bBoardVisible; }
    virtual void SetBoardVisible(int visible) { m_bBoardVisible = visible; }
    virtual int GetAutoBoardWidth() { return m_bAutoBoardWidth; }
    virtual void SetAutoBoardWidth(int automatic) { m_bAutoBoardWidth = automatic; }

    // The text read and written as a number or a flag (the by-name parameters).
    float GetFloatText();
    void SetFloatText(float value);
    int GetIntText();
    void SetIntText(int value);
    // TRUE when the text without surrounding blanks is "TRUE" or reads as a non-zero integer.
    int GetBoolText();
    void SetBoolText(int value);

    int GetMultiLine() const { return m_nMultiLine; }
    void SetMultiLine(int multiLine) { m_nMultiLine = multiLine; }
    float GetMeasuredWidth() const { return m_fMeasuredWidth; }
    float GetBoardWidth() const { return m_fBoardWidth; }
    int GetLineCount() const { return m_nLineCount; }
    // The font the text is drawn in: "SimSun" for font index 0, else "System".
    const char* GetFontName() const;

    // Splits the text into lines at every backslash followed by n; answers the line count (an empty
    // text is one empty line).
    static int SplitLines(const CString& text, CStringList& lines);

protected:
    const char* GetDefaultsSection() const override { return kTypeText; }
    void SyncDefaultKeys(const ProfileTarget& target) override;
    // The board and the text, in the element's placed frame.
    void DrawBody(DrawingView* view, int solid) override;
    // Each line one line height above the one before; answers the widest line's width.
    float DrawLines(DrawingView* view, const char* font, const CStringList& lines, float* height);
    // Form 1 turns the board and the text to the viewer, then by the element's own rotation.
    void TurnToViewer(DrawingView* view);

    int m_nTextVersion = kRecordVersion;
    CString m_strText;
    int m_nFontIndex = 0;
    int m_nReserved[3] = {0, 0, 0};
    int m_bBoardVisible = 1;
    int m_bAutoBoardWidth = 1;
    float m_fMeasuredWidth = 0.0f;
    float m_fBoardWidth = 0.0f;
    int m_nMultiLine = 0;
    int m_nLineCount = 1;
};
