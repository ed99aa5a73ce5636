#pragma once
// CBunkiPropertyPage: the branch page of a decision point's property sheet. For the left and the
// right branch it shows a barcode and a destination (each plain text or a regular expression) and
// a station number; for the decision point as a whole, which condition decides the branching. The
// page stores nothing itself: the decision point fills it from its own settings with
// SetBranchData before the sheet is shown and takes the values back with GetBranchData when the
// sheet applies. Its branch type decides which side is shown:
//   1 and 5  right branch only (the first set of values),
//   2        left branch only (the first set of values),
//   other    both: the first set on the right branch, the second on the left.
// Station numbers are zero-based for the caller and shown one-based on the page.
#include "fw/Object.h"
#include "fw/String.h"
#include "fw/ui/PropertyPage.h"

class CBunkiPropertyPage : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CBunkiPropertyPage)
public:
    enum : UINT {
        IDD = 339,
        IDC_LEFT_GROUP = 1222,
        IDC_LEFT_BARCODE_GROUP = 1223,
        IDC_LEFT_BARCODE_REGEX = 1224,
        IDC_LEFT_BARCODE = 1225,
        IDC_LEFT_DEST_GROUP = 1226,
        IDC_LEFT_DEST_REGEX = 1227,
        IDC_LEFT_DEST = 1228,
        IDC_RIGHT_GROUP = 1229,
        IDC_RIGHT_BARCODE_GROUP = 1230,
        IDC_RIGHT_BARCODE_REGEX = 1231,
        IDC_RIGHT_BARCODE = 1232,
        IDC_RIGHT_DEST_GROUP = 1233,
        IDC_RIGHT_DEST_REGEX = 1234,
        IDC_RIGHT_DEST = 1235,
        IDC_LEFT_STATION = 1963,
        IDC_RIGHT_STATION = 1964,
        IDC_LEFT_STATION_LABEL = 1965,
        IDC_RIGHT_STATION_LABEL = 1966,
        IDC_RULE_ALL = 1004,  // first of the condition buttons 1004 to 1008
        IDC_RULE_BARCODE = 1005,
        IDC_RULE_DEST = 1006,
        IDC_RULE_STATION = 1007,
        IDC_RULE_BRANCH_END = 1008,
    };
    // The conditions, as m_nBranchRule counts them.
    enum BranchRule { RuleAll = 0, RuleBarcode = 1, RuleDestination = 2, RuleStation = 3, RuleBranchEnd = 4 };
    // The controls of each side, in template order.
    static constexpr int kSideControlCount = 9;
    static const UINT kLeftControls[kSideControlCount];
    static const UINT kRightControls[kSideControlCount];

    CBunkiPropertyPage();

    void SetBranchData(int type, int barcodeRegex1, const CString& barcode1, int destRegex1, const CString& dest1,
                       int station1, int barcodeRegex2, const CString& barcode2, int destRegex2,
                       const CString& dest2, int station2, int rule);
    // Writes the values of the sides the type shows, and the condition; every other out-parameter
    // is left as it was.
    void GetBranchData(int& barcodeRegex1, CString& barcode1, int& destRegex1, CString& dest1, int& station1,
                       int& barcodeRegex2, CString& barcode2, int& destRegex2, CString& dest2, int& station2,
                       int& rule) const;

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    int m_bLeftBarcodeRegex = 0;
    CString m_strLeftBarcode;
    CString m_strRightBarcode;
    int m_bRightBarcodeRegex = 0;
    int m_bRightDestRegex = 0;
    int m_bLeftDestRegex = 0;
    CString m_strLeftDest;
    CString m_strRightDest;
    int m_nLeftStation = 0;   // as shown: one-based
    int m_nRightStation = 0;  // as shown: one-based
    int m_nBranchRule = 0;
    int m_nBranchType = 0;    // set by SetBranchData before the sheet is shown

    // Which sides a branch type shows.
    static bool ShowsLeft(int type) { return type != 1 && type != 5; }
    static bool ShowsRight(int type) { return type != 2; }

private:
    // One side's values as the caller counts them (station zero-based).
    struct BranchSide {
        int barcodeRegex;
        CString barcode;
        int destRegex;
        CString dest;
        int station;
        void GiveTo(int& outBarcodeRegex, CString& outBarcode, int& outDestRegex, CString& outDest,
                    int& outStation) const;
    };
    void PutSide(bool right, const BranchSide& values);
    BranchSide TakeSide(bool right) const;
};
