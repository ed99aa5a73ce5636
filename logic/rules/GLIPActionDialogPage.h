#pragma once
// CGLIPActionDialogPage: an action page of the intelligent point's rule editor. The THEN page and
// the ELSE page are alike in every behaviour; they differ in their control ids and in the rule's
// term list they write and show. An action is a ticked row: the next device and the command for
// the load, two counter operations (optionally with a random operand up to a bound), the load's
// new barcode and destination, and two assignments to variables of other devices.
#include "fw/List.h"
#include "logic/rules/GLIPRulePage.h"

class CGLIPActionDialogPage : public CGLIPRulePage {
    KX_DECLARE_DYNAMIC(CGLIPActionDialogPage)
public:
    struct CounterRowIds {
        UINT check, counter, op, value, random, bound, tilde;
    };
    // Every control id of one action page.
    struct Ids {
        UINT nextCheck, nextDevice, command;
        CounterRowIds counter[2];
        UINT barcodeCheck, barcode, destCheck, dest;
        DeviceRowIds device[2];
    };

    CGLIPActionDialogPage(UINT templateId, const char* caption, const Ids& ids);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void SaveToRule(CGLIntellPointRule& rule) override;
    void LoadFromRule(CGLIntellPointRule* rule) override;

    // The assignments a variable of the type allows, into the row's operator list, and the value
    // field's start value; an unknown type leaves the list empty and the value as it is.
    void FillAssignmentOperators(const CString& type, int row);

    const Ids& GetIds() const { return m_ids; }

    int m_bNext = 0;
    int m_bCounter[2] = {0, 0};
    int m_nCounterValue[2] = {0, 0};
    int m_bRandom[2] = {0, 0};
    int m_nBound[2] = {0, 0};
    int m_bBarcode = 0;
    CString m_strBarcode;
    int m_bDest = 0;
    CString m_strDest;

protected:
    // The rule's list this page writes and shows.
    virtual CObList* TermList(CGLIntellPointRule& rule) = 0;
    CString ValueSchema(CGLElement* device, int* count) override;
    void FillOperators(const CString& type, int row) override { FillAssignmentOperators(type, row); }

private:
    void TickNextRow(bool on);
    void TickCounterRow(int row, bool on);
    // The neutral operand of the operator chosen in a device row, into its value field.
    void SetNeutralOperand(int row);
    // Every row's controls enabled (and the bounds shown) with the ticks.
    void EnableRows();

    Ids m_ids;
};
