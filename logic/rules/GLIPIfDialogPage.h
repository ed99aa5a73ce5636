#pragma once
// CGLIPIfDialogPage: the condition page of the intelligent point's rule editor. A rule's
// conditions are ticked rows: the previous device and event the rule listens to, two counter
// comparisons, the load's child count, its barcode and destination (plain or as regular
// expressions), the way the next device is chosen, and two comparisons of reference devices'
// variables.
#include "logic/rules/GLIPRulePage.h"

class CGLIPIfDialogPage : public CGLIPRulePage {
    KX_DECLARE_DYNAMIC(CGLIPIfDialogPage)
public:
    enum : UINT {
        IDD = 175,
        IDC_SOURCE_DEVICE = 1089,
        IDC_EVENT = 1091,
        IDC_COUNTER1 = 117,
        IDC_COUNTER1_NAME = 1117,
        IDC_COUNTER1_OP = 1118,
        IDC_COUNTER1_VALUE = 1119,
        IDC_COUNTER2 = 1120,
        IDC_COUNTER2_NAME = 1095,
        IDC_COUNTER2_OP = 1098,
        IDC_COUNTER2_VALUE = 1100,
        IDC_CHILD = 118,
        IDC_CHILD_NAME = 1122,
        IDC_CHILD_OP = 1123,
        IDC_CHILD_VALUE = 1124,
        IDC_BARCODE = 1121,
        IDC_BARCODE_REGEX = 1186,
        IDC_BARCODE_TEXT = 1116,
        IDC_DEST = 1133,
        IDC_DEST_REGEX = 1187,
        IDC_DEST_TEXT = 1134,
        IDC_METHOD = 1153,
        IDC_METHOD_LIST = 1154,
        IDC_DEVICE1 = 1163,
        IDC_DEVICE1_NAME = 1155,
        IDC_DEVICE1_VARIABLE = 1157,
        IDC_DEVICE1_OP = 1159,
        IDC_DEVICE1_VALUE = 1160,
        IDC_DEVICE2 = 1164,
        IDC_DEVICE2_NAME = 1156,
        IDC_DEVICE2_VARIABLE = 1158,
        IDC_DEVICE2_OP = 1162,
        IDC_DEVICE2_VALUE = 1161,
    };

    CGLIPIfDialogPage();

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void SaveToRule(CGLIntellPointRule& rule) override;
    void LoadFromRule(CGLIntellPointRule* rule) override;

    // The comparisons a variable of the type allows, into the row's operator list, and the value
    // field's start value; an unknown type leaves the list empty and the value as it is.
    void FillConditionOperators(const CString& type, int row);

    int m_bCounter[2] = {0, 0};
    int m_nCounterValue[2] = {0, 0};
    int m_bChildCount = 0;
    CString m_strChildCount;
    int m_bBarcode = 0;
    int m_bBarcodeRegex = 0;
    CString m_strBarcode;
    int m_bDest = 0;
    int m_bDestRegex = 0;
    CString m_strDest;
    int m_bMethod = 0;

protected:
    CString ValueSchema(CGLElement* device, int* count) override;
    void FillOperators(const CString& type, int row) override { FillConditionOperators(type, row); }

private:
    // Ticking rows as the user does.
    void TickCounterRow(int row, bool on);
    void TickChildRow(bool on);
    void TickMethodRow(bool on);
    // Every row's controls enabled with its tick.
    void EnableRows();
    void ShowCounterTerm(int row, const CString& name, const CString& op, const CString& value);
};
