#pragma once
// Data exchange between a dialog's controls and its members, both ways, with validation.
// DoDataExchange lists one DDX_ call per control and DDV_ checks after them; towards the controls
// (m_bSaveAndValidate FALSE) values are shown, back from them they are parsed and checked. A text
// that does not parse or a value out of range stops the exchange with its message.
#include <functional>
#include <vector>

#include "fw/String.h"
#include "fw/Types.h"

class CDialog;
struct DialogControl;

struct CDataExchangeFailure {
    UINT controlId;
    CString message;
};

class CDataExchange {
public:
    CDataExchange(CDialog* dlg, BOOL bSaveAndValidate, bool validateOnly = false);

    BOOL m_bSaveAndValidate;
    CDialog* m_pDlgWnd;
    UINT m_idLastControl = 0;

    // The control the next value belongs to; a missing id is a programming error (logic_error).
    DialogControl& PrepareCtrl(UINT id);
    // Stops the exchange at the last control with a message.
    [[noreturn]] void Fail(const CString& message);

    // Writes a parsed value into a member. In a validation-only exchange the member's old value
    // is given back when the exchange ends.
    template <class T>
    void Store(T& member, const T& value) {
        if (m_bValidateOnly) {
            T old = member;
            T* where = &member;
            m_restore.push_back([where, old] { *where = old; });
        }
        member = value;
    }
    void RestoreMembers();

private:
    bool m_bValidateOnly;
    std::vector<std::function<void()>> m_restore;
};

// Texts of the failures.
CString DataExchangeIntMessage();                           // "Please enter an integer."
CString DataExchangeNumberMessage();                        // "Please enter a number."
CString DataExchangeIntRangeMessage(long long lo, long long hi);
CString DataExchangeRealRangeMessage(const CString& lo, const CString& hi);
CString DataExchangeMaxCharsMessage(int count);

// Number texts as the controls show and read them: floats with 6 significant digits, doubles
// with 15; reading accepts blanks around the number and nothing else.
CString FormatDialogFloat(float value);
CString FormatDialogDouble(double value);
BOOL ParseDialogInt(const char* text, int& value);
BOOL ParseDialogUInt(const char* text, UINT& value);
BOOL ParseDialogDouble(const char* text, double& value);

void DDX_Text(CDataExchange* pDX, UINT id, CString& value);
void DDX_Text(CDataExchange* pDX, UINT id, int& value);
void DDX_Text(CDataExchange* pDX, UINT id, UINT& value);
void DDX_Text(CDataExchange* pDX, UINT id, float& value);
void DDX_Text(CDataExchange* pDX, UINT id, double& value);
void DDX_Check(CDataExchange* pDX, UINT id, int& value);
// value is the index of the checked button in the radio group that starts at id (-1: none).
void DDX_Radio(CDataExchange* pDX, UINT id, int& value);
void DDX_CBIndex(CDataExchange* pDX, UINT id, int& value);
// Towards the control selects the first item starting with the text (else only sets the text).
void DDX_CBString(CDataExchange* pDX, UINT id, CString& value);
void DDX_CBStringExact(CDataExchange* pDX, UINT id, CString& value);
void DDX_LBIndex(CDataExchange* pDX, UINT id, int& value);
void DDX_LBString(CDataExchange* pDX, UINT id, CString& value);
void DDX_Slider(CDataExchange* pDX, UINT id, int& value);
void DDX_TabIndex(CDataExchange* pDX, UINT id, int& value);

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minimum, int maximum);
void DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minimum, UINT maximum);
void DDV_MinMaxFloat(CDataExchange* pDX, float value, float minimum, float maximum);
void DDV_MinMaxDouble(CDataExchange* pDX, double value, double minimum, double maximum);
void DDV_MaxChars(CDataExchange* pDX, const CString& value, int count);
