#pragma once
// CParameterSheetBuilder: the one way devices put their parameters into the general property
// sheet and get them back. Each row operation fills one fixed row of one fixed page (label, value
// in display units, unit label, in-use flag) and binds the page member to the device's variable;
// Apply checks and writes the name and the general page, then copies every bound value back,
// converted from the document's display units.
//
// Labels are (string id, resource name) pairs: id 0 takes the name literally; a missing id shows
// "Error Loading String: " + name once and leaves the label empty (the row is bound all the same).
// Unit kinds: 1 length, 2 speed, 3 time; any other value converts nothing and shows no unit.
#include <initializer_list>
#include <memory>

#include "fw/List.h"
#include "fw/String.h"
#include "fw/Types.h"
#include "propsheet/SheetBuilderBase.h"

class CGeneralDialog;
class CGLElement;
class CJobManagerEXTPage1;

// One bound row: the page member that shows the value and the device's variable.
struct ParameterBinding {
    int m_bBound = 0;
    int m_nUnitKind = 0;
    void* m_pPageValue = nullptr;
    void* m_pVariable = nullptr;

    // Copies the 32-bit value (int or float) or assigns the text; 1 when written.
    int ApplyInt();
    int ApplyText();
};

// A number row of the parameter page: the variable is a float or an int.
struct NumberBinding {
    int m_bBound = 0;
    int m_nUnitKind = 0;
    void* m_pPageValue = nullptr;
    float* m_pFloatVariable = nullptr;
    int* m_pIntVariable = nullptr;
};

class CParameterSheetBuilder : public CSheetBuilderBase {
public:
    // Modeless: fills the given sheet (which the element keeps and deletes).
    CParameterSheetBuilder(CGeneralDialog* sheet, CGLElement* element);
    // Modal: makes its own sheet with the caption and deletes it with itself.
    CParameterSheetBuilder(CGLElement* element, const char* caption);
    ~CParameterSheetBuilder() override;

    CGeneralDialog* GetSheet() const { return m_pSheet; }
    void ResetLabels();
    // Runs the sheet modally until its values are applied (1) or it is cancelled (its result).
    int DoModal();
    // Writes everything back; 0 when refused (nothing written). With callElementApply the
    // element's ApplyProperties runs last; when it calls RefuseApply, Apply answers 0 (the values
    // stay written) and the sheet stays open.
    int Apply(int callElementApply);
    void RefuseApply() { m_bApplyRefused = 1; }

    // ---- general page set-up (the first call; adds the layer page) ----
    void SetGeneralPage(const char* classText, const char* statusText);
    void SetGeneralPageStatusId(const char* classText, UINT statusId, const char* statusName);
    void SetGeneralPageClassId(UINT classId, const char* statusText);
    void SetGeneralPageTexts(const char* classText, const char* statusText);

    // ---- general page rows ----
    void ShowSwitch();
    // Binds the general page's double-mode check to the element's double-mode member.
    void ShowDoubleMode();
    // The general page's DXF file row with the element's drawing state (propsheet/DxfFileRow.cpp).
    void ShowDXFFile();
    void SetDoubleModeCheck(UINT id, const char* name, int* variable);
    void SetSpeed1(UINT id, const char* name, float* variable, int unitKind) { SetSpeed(1, id, name, variable, unitKind); }
    void SetSpeed2(UINT id, const char* name, float* variable, int unitKind) { SetSpeed(2, id, name, variable, unitKind); }
    void SetCodeText(UINT id, const char* name, CString* variable);
    void BindCheck5(int* variable);
    void SetCheck5(int* variable, UINT id, const char* name);
    void SetLimitCheck(int* variable, UINT id, const char* name);
    void SetRandomCheck(int* variable);
    void SetOptionCheck(UINT id, const char* name, int* variable);
    void SetDataFile(CString* variable);
    // The data-file button offering files of the extension (instead of "dat").
    void SetDataFile(CString* variable, const char* extension);
    void SetDataFile1(UINT id, const char* name, CString* variable) { SetDataFileN(1, id, name, variable); }
    void SetDataFile2(UINT id, const char* name, CString* variable) { SetDataFileN(2, id, name, variable); }
    void SetDataFile3(UINT id, const char* name, CString* variable) { SetDataFileN(3, id, name, variable); }
    void SetDataFile4(UINT id, const char* name, CString* variable) { SetDataFileN(4, id, name, variable); }
    void SetCommandFile1(UINT id, const char* name, CString* v, CGLElement* owner) { SetCommandFile(1, id, name, v, owner); }
    void SetCommandFile2(UINT id, const char* name, CString* v, CGLElement* owner) { SetCommandFile(2, id, name, v, owner); }
    void SetCommandFile3(UINT id, const char* name, CString* v, CGLElement* owner) { SetCommandFile(3, id, name, v, owner); }
    void SetCommandFile4(UINT id, const char* name, CString* v, CGLElement* owner) { SetCommandFile(4, id, name, v, owner); }

    // ---- dimension rows 1 to 16 ----
    void SetDimension(int row, UINT id, const char* name, float* variable, int unitKind, int readOnly);
#define KX_DIMENSION_ROW(n)                                                                      \
    void SetDimension##n(UINT id, const char* name, float* variable, int unitKind, int readOnly) { \
        SetDimension(n, id, name, variable, unitKind, readOnly);                                  \
    }
    KX_DIMENSION_ROW(1) KX_DIMENSION_ROW(2) KX_DIMENSION_ROW(3) KX_DIMENSION_ROW(4)
    KX_DIMENSION_ROW(5) KX_DIMENSION_ROW(6) KX_DIMENSION_ROW(7) KX_DIMENSION_ROW(8)
    KX_DIMENSION_ROW(9) KX_DIMENSION_ROW(10) KX_DIMENSION_ROW(11) KX_DIMENSION_ROW(12)
    KX_DIMENSION_ROW(13) KX_DIMENSION_ROW(14) KX_DIMENSION_ROW(15) KX_DIMENSION_ROW(16)
#undef KX_DIMENSION_ROW

    // ---- colour and form page (call SetForm1, its items, SetForm2, its items, SetForm3, ...) ----
    void SetForm1(int* variable) { SetForm(1, variable); }
    void SetForm2(int* variable) { SetForm(2, variable); }
    void SetForm3(int* variable) { SetForm(3, variable); }
    void AddFormItem(UINT id, const char* name);
    void AddForm1Item(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item1(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item2(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item3(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item4(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item5(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item6(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item7(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item8(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm1Item9(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm2Item1(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm2Item2(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm2Item3(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm2Item4(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm2Item5(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm2Item6(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm3Item1(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm3Item2(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm3Item3(UINT id, const char* name) { AddFormItem(id, name); }
    void AddForm3Item4(UINT id, const char* name) { AddFormItem(id, name); }
    void SetFormCheck(int k, UINT id, const char* name, int* variable);
    void SetFormCheck1(UINT id, const char* name, int* variable) { SetFormCheck(1, id, name, variable); }
    void SetFormCheck2(UINT id, const char* name, int* variable) { SetFormCheck(2, id, name, variable); }
    void SetFormCheck3(UINT id, const char* name, int* variable) { SetFormCheck(3, id, name, variable); }
    void SetFormCheck4(UINT id, const char* name, int* variable) { SetFormCheck(4, id, name, variable); }
    void SetFormCheck5(UINT id, const char* name, int* variable) { SetFormCheck(5, id, name, variable); }
    void SetColor1(UINT id, const char* name) { SetColor(1, id, name); }
    void SetColor2(UINT id, const char* name) { SetColor(2, id, name); }
    void SetColor3(UINT id, const char* name) { SetColor(3, id, name); }
    void SetAlpha(UINT id, const char* name, float* variable);

    // ---- parameter page ----
    void SetParameterInt(int row, UINT id, const char* name, int* variable);       // rows 1-8
    void SetParameterFloat(int row, UINT id, const char* name, float* variable, int unitKind);  // rows 1-8
    void SetParameterText(int row, UINT id, const char* name, CString* variable);  // rows 9-18
    void SetParameter1(UINT id, const char* name, int* v) { SetParameterInt(1, id, name, v); }
    void SetParameter2(UINT id, const char* name, int* v) { SetParameterInt(2, id, name, v); }
    void SetParameter3(UINT id, const char* name, int* v) { SetParameterInt(3, id, name, v); }
    void SetParameter4(UINT id, const char* name, int* v) { SetParameterInt(4, id, name, v); }
    void SetParameter1Float(UINT id, const char* name, float* v) { SetParameterFloat(1, id, name, v, 0); }
    void SetParameter2Float(UINT id, const char* name, float* v) { SetParameterFloat(2, id, name, v, 0); }
    void SetParameter3Float(UINT id, const char* name, float* v) { SetParameterFloat(3, id, name, v, 0); }
    void SetParameter4Float(UINT id, const char* name, float* v) { SetParameterFloat(4, id, name, v, 0); }
    void SetParameter5(UINT id, const char* name, float* v, int unitKind) { SetParameterFloat(5, id, name, v, unitKind); }
    void SetParameter6(UINT id, const char* name, float* v, int unitKind) { SetParameterFloat(6, id, name, v, unitKind); }
    void SetParameter7(UINT id, const char* name, float* v, int unitKind) { SetParameterFloat(7, id, name, v, unitKind); }
    void SetParameter8(UINT id, const char* name, float* v, int unitKind) { SetParameterFloat(8, id, name, v, unitKind); }
    void SetParameter5Int(UINT id, const char* name, int* v) { SetParameterInt(5, id, name, v); }
    void SetParameter6Int(UINT id, const char* name, int* v) { SetParameterInt(6, id, name, v); }
    void SetParameter7Int(UINT id, const char* name, int* v) { SetParameterInt(7, id, name, v); }
    void SetParameter8Int(UINT id, const char* name, int* v) { SetParameterInt(8, id, name, v); }
#define KX_TEXT_ROW(n) \
    void SetParameter##n(UINT id, const char* name, CString* v) { SetParameterText(n, id, name, v); }
    KX_TEXT_ROW(9) KX_TEXT_ROW(10) KX_TEXT_ROW(11) KX_TEXT_ROW(12) KX_TEXT_ROW(13)
    KX_TEXT_ROW(14) KX_TEXT_ROW(15) KX_TEXT_ROW(16) KX_TEXT_ROW(17) KX_TEXT_ROW(18)
#undef KX_TEXT_ROW
    void SetCheckParameter1(UINT id, const char* name, int* check, float* value, int unitKind) {
        SetCheckParameterFloat(1, id, name, check, value, unitKind);
    }
    void SetCheckParameter2(UINT id, const char* name, int* check, float* value, int unitKind) {
        SetCheckParameterFloat(2, id, name, check, value, unitKind);
    }
    void SetCheckParameter3(UINT id, const char* name, int* check, int* value);
    void SetCheckText(int row, UINT id, const char* name, int* check, CString* text);  // rows 4-6
    void SetCheckText4(UINT id, const char* name, int* check, CString* text) { SetCheckText(4, id, name, check, text); }
    void SetCheckText5(UINT id, const char* name, int* check, CString* text) { SetCheckText(5, id, name, check, text); }
    void SetCheckText6(UINT id, const char* name, int* check, CString* text) { SetCheckText(6, id, name, check, text); }
    void LinkCheckParameter1();
    void LinkCheckParameter2();
    void LinkCheckParameter3();
    // Radio group g (1 to 3): the title and the choices whose id or name is given (the first two
    // always).
    struct Choice {
        UINT id;
        const char* name;
    };
    void SetSelect(int group, int* selection, Choice title, std::initializer_list<Choice> choices);
    void SetSelect1(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2) {
        SetSelect(1, s, {tId, t}, {{c1, n1}, {c2, n2}});
    }
    void SetSelect2(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2) {
        SetSelect(2, s, {tId, t}, {{c1, n1}, {c2, n2}});
    }
    void SetSelect3(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2) {
        SetSelect(3, s, {tId, t}, {{c1, n1}, {c2, n2}});
    }
    void SetSelect1With3(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2,
                         UINT c3, const char* n3) {
        SetSelect(1, s, {tId, t}, {{c1, n1}, {c2, n2}, {c3, n3}});
    }
    void SetSelect2With3(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2,
                         UINT c3, const char* n3) {
        SetSelect(2, s, {tId, t}, {{c1, n1}, {c2, n2}, {c3, n3}});
    }
    void SetSelect3With3(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2,
                         UINT c3, const char* n3) {
        SetSelect(3, s, {tId, t}, {{c1, n1}, {c2, n2}, {c3, n3}});
    }
    // The log-variable row of the data-log page: its label and check, bound (the page itself is
    // not shown, so confirming copies back the value the element passed in).
    void SetLogVariable(UINT id, const char* name, int* variable);
    void SetSelect3With5(int* s, UINT tId, const char* t, UINT c1, const char* n1, UINT c2, const char* n2,
                         UINT c3, const char* n3, UINT c4, const char* n4, UINT c5, const char* n5) {
        SetSelect(3, s, {tId, t}, {{c1, n1}, {c2, n2}, {c3, n3}, {c4, n4}, {c5, n5}});
    }

    // ---- the pattern selection page ----
    // Gives the page its tab caption and adds it to the sheet.
    void AddPatternSelectPage(const CString& caption);
    // Check rows 1 and 2 of the page: label, check, in use; bound.
    void SetPatternCheck1(UINT id, const char* name, int* variable) { SetPatternCheck(1, id, name, variable); }
    void SetPatternCheck2(UINT id, const char* name, int* variable) { SetPatternCheck(2, id, name, variable); }
    // Radio group g (1 to 4) of the page: the title and the choices whose id or name is given (the
    // first two always); the zero-based selection is bound.
    void SetPatternSelect(int group, int* selection, Choice title, std::initializer_list<Choice> choices);
    void SetPatternSelect1(int* s, Choice title, std::initializer_list<Choice> c) { SetPatternSelect(1, s, title, c); }
    void SetPatternSelect2(int* s, Choice title, std::initializer_list<Choice> c) { SetPatternSelect(2, s, title, c); }
    void SetPatternSelect3(int* s, Choice title, std::initializer_list<Choice> c) { SetPatternSelect(3, s, title, c); }
    void SetPatternSelect4(int* s, Choice title, std::initializer_list<Choice> c) { SetPatternSelect(4, s, title, c); }

    // ---- a job manager's command parameters (the pages are added once; Apply writes them back) ----
    void AddCommandPage1(const CString& title, const int used[100], const CString names[100],
                         const CString contents[100], const CString values[100]);
    void AddCommandPage2(const CString& title, const int used[9], const int selections[9],
                         const CStringList choices[9], const CString explanations[9], const CString names[9]);
    void RemoveCommandPage1();
    void RemoveCommandPage2();
    // The job command page over the four job files (names, command lists, the address of their four
    // consecutive comment lists, labels or null, tab caption or empty): the sheet's page, added once
    // and filled again by a later call; it is never read back.
    void AddJobManagerPage1(const CString& name1, CStringList* list1, const CString& name2, CStringList* list2,
                            const CString& name3, CStringList* list3, const CString& name4, CStringList* list4,
                            CStringList* commentLists, const CString* labels, CString title);
    // The job command page when it is on the sheet; null otherwise.
    CJobManagerEXTPage1* GetJobManagerPage1() const;
    // The sub command page (file name, 31 names, 31 consecutive lists, the file's comment list):
    // the first call gives it the element and adds it, later calls refill it.
    void AddJobManagerPage2(const CString& fileName, const CString* names, CStringList* lists,
                            CStringList* commentList);
    // The job request page of a temporary-storage area (seven of each setting, seven consecutive
    // selected-index lists, kind 0's picking flag, the linked job manager and target names).
    void AddJobRequestPage(const int* enabled, CStringList* selected, const int* picking, const int* reserveEnabled,
                           const int* reserveTarget, const int* useSize, const int* useBarcode,
                           const int* bulkReserve, CStringList* managerNames, CStringList* targetNames);
    // Part of Apply: the element receives the job request page's settings when the page was added.
    void ApplyJobRequestPage();

    // ---- used by Apply ----
    void ApplyCommandPage1();
    void ApplyCommandPage2();
    int ApplyGeneralPage();
    void ApplyColors();
    int ApplyFloatBinding(ParameterBinding& binding);
    int ApplyNumberBinding(NumberBinding& binding);
    void ConvertToDisplay(int unitKind, float& value, CString* unitLabel, int* unitShown);
    void ConvertFromDisplay(int unitKind, float& variable);
    // Loads a label (see above); TRUE when the text came from the table or the name.
    BOOL LoadLabel(CString& label, UINT id, const char* name);
    // The start of a numeric row (1..8) of the parameter page: its label loaded and shown, its
    // binding made afresh and bound. Null for a row out of range.
    NumberBinding* BeginParameterRow(int row, UINT id, const char* name);

    CGeneralDialog* m_pSheet = nullptr;

    // Bindings, one per row a device can bind.
    ParameterBinding m_codeText, m_check5, m_limit, m_random, m_option, m_doubleModeCheck;
    ParameterBinding m_speed[3];          // [1..2]
    ParameterBinding m_dimension[17];     // [1..16]
    ParameterBinding m_form[4];           // [1..3]
    ParameterBinding m_formCheck[6];      // [1..5]
    ParameterBinding m_alpha;
    NumberBinding m_param[9];             // [1..8]
    ParameterBinding m_textParam[19];     // [9..18]
    ParameterBinding m_check[7];          // [1..6]
    ParameterBinding m_checkValue[3];     // [1..2]
    ParameterBinding m_checkValue3;
    ParameterBinding m_checkText[7];      // [4..6]
    ParameterBinding m_select[4];         // [1..3]
    ParameterBinding m_logVariable;
    ParameterBinding m_patternCheck[3];   // [1..2]
    ParameterBinding m_patternSelect[5];  // [1..4]
    ParameterBinding m_dataFile;
    ParameterBinding m_dataFileN[5];      // [1..4], shown only: the page reports a choice at once
    ParameterBinding m_commandFile[5];    // [1..4]

    int m_bJobRequestPageAdded = 0;
    int m_bJobManagerPage2Added = 0;
    int m_bCommandPage1Used = 0;
    int m_bCommandPage2Used = 0;
    int m_bGeneralPageSet = 0;  // the general set-up filled the general and layer pages
    int m_bApplyRefused = 0;    // set by the element's ApplyProperties to keep the sheet open
    int m_bJobManagerPage1Added = 0;

private:
    void Init(CGeneralDialog* sheet);
    void SetSpeed(int row, UINT id, const char* name, float* variable, int unitKind);
    void SetDataFileN(int n, UINT id, const char* name, CString* variable);
    void SetCommandFile(int n, UINT id, const char* name, CString* variable, CGLElement* owner);
    void SetForm(int n, int* variable);
    void SetColor(int n, UINT id, const char* name);
    void BindCheckRow(int row, UINT id, const char* name, int* check);
    void SetPatternCheck(int row, UINT id, const char* name, int* variable);
    void SetCheckParameterFloat(int row, UINT id, const char* name, int* check, float* value, int unitKind);

    // One row: the label (when given), the in-use flag, the value and the binding.
    template <class T>
    void BindRow(ParameterBinding& binding, CString* label, UINT id, const char* name, int& shown, T& pageValue,
                 T* variable) {
        if (label) LoadLabel(*label, id, name);
        shown = 1;
        Bind(binding, &pageValue, variable);
    }
    template <class T>
    static void Bind(ParameterBinding& binding, T* pageValue, T* variable, int unitKind = 0) {
        if (variable) *pageValue = *variable;
        binding.m_pPageValue = pageValue;
        binding.m_pVariable = variable;
        binding.m_bBound = 1;
        binding.m_nUnitKind = unitKind;
    }
};
