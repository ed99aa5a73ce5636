#pragma once
// CombinationConveyorWizard: the modal dialog "多个传送带" in which a planner describes a sorting line
// before it is laid out (CCombinationConveyer): branch type and number of branch segments, the
// main line's lengths, width and speed, the number and spacing of decision points, the branch
// length and each segment's length and tilt, with a preview picture that follows the choices. The
// values can be saved to a parameter file and read back. After IDOK the caller reads the members.
#include "fw/String.h"
#include "fw/ui/Dialog.h"

class CKorvexDoc;

class CombinationConveyorWizard : public CDialog {
public:
    enum : UINT {
        IDD = 291,
        IDC_SPEED = 1887, IDC_WIDTH = 1876, IDC_BRANCH_COUNT = 1872, IDC_BRANCH_INTERVAL = 1875,
        IDC_BRANCH_LENGTH = 1885, IDC_FIRST_LENGTH = 1871, IDC_LAST_LENGTH = 1869,
        IDC_FIRST_SEGMENT_LENGTH = 1844, IDC_FIRST_SEGMENT_ANGLE = 1865, IDC_SECOND_SEGMENT_LENGTH = 1846,
        IDC_SECOND_SEGMENT_ANGLE = 1866, IDC_THIRD_SEGMENT_LENGTH = 1848, IDC_THIRD_SEGMENT_ANGLE = 1867,
        IDC_SPEED_LABEL = 1850, IDC_WIDTH_LABEL = 1849, IDC_BRANCH_COUNT_LABEL = 1854,
        IDC_BRANCH_INTERVAL_LABEL = 1853, IDC_BRANCH_LENGTH_LABEL = 1855, IDC_FIRST_LENGTH_LABEL = 1851,
        IDC_LAST_LENGTH_LABEL = 1852, IDC_FIRST_SEGMENT_LENGTH_LABEL = 1857, IDC_FIRST_SEGMENT_ANGLE_LABEL = 1862,
        IDC_SECOND_SEGMENT_LENGTH_LABEL = 1859, IDC_SECOND_SEGMENT_ANGLE_LABEL = 1863,
        IDC_THIRD_SEGMENT_LENGTH_LABEL = 1861, IDC_THIRD_SEGMENT_ANGLE_LABEL = 1864,
        IDC_BOTH_SIDES = 1893, IDC_LEFT_SIDE = 1894, IDC_RIGHT_SIDE = 1838, IDC_TYPE_GROUP = 1835,
        IDC_ONE_SEGMENT = 1892, IDC_TWO_SEGMENTS = 1891, IDC_THREE_SEGMENTS = 1890, IDC_SEGMENT_GROUP = 1839,
        IDC_PREVIEW = 1889,
        IDC_BRANCH_PART_LABEL = 1879, IDC_PART1_LABEL = 1880, IDC_PART2_LABEL = 1881, IDC_PART3_LABEL = 1882,
        IDC_SIDE_VIEW_LABEL = 1883,
        IDC_SAVE = 1886, IDC_READ = 1888,
        IDS_FIRST_CHECK = 621, IDS_PLEASE_ENTER = 634,
    };

    // Its parameter files are read and saved starting in the document's folder (the data folder for
    // a model not yet saved, or none).
    explicit CombinationConveyorWizard(const CKorvexDoc* document = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    // Ends with IDOK only when every field is valid.
    void OnOK() override;
    BOOL DrawControl(UINT id, int width, int height, ControlPicture& picture) const override;

    // Shows the segment fields of the connection count and moves the fields that sit beside the
    // preview's arrows to the places of the branch type.
    void ApplyLayout(int branchType, int connectionCount);
    // Checks every edit field, shown or not; one message lists what is wrong. FALSE when any is.
    BOOL ValidateFields();
    void OnReadParameters();
    void OnSaveParameters();
    // The steps after the file dialog: the chosen file read into the fields, the fields written to it.
    void ReadParameterFile(const CString& path);
    void SaveParameterFile(const CString& path);
    // The preview's bitmap for the branch type and connection count; 0 (nothing drawn) outside 1 to 3.
    static UINT PreviewBitmap(int branchType, int connectionCount);

    int GetBranchType() const { return m_nBranchType; }
    int GetConnectionCount() const { return m_nConnectionCount; }
    double GetSpeed() const { return m_dSpeed; }
    double GetWidth() const { return m_dWidth; }
    int GetBranchCount() const { return m_nBranchCount; }
    double GetBranchInterval() const { return m_dBranchInterval; }
    double GetBranchLength() const { return m_dBranchLength; }
    double GetFirstBranchAngle() const { return m_dFirstBranchAngle; }
    double GetFirstBranchLength() const { return m_dFirstBranchLength; }
    double GetFirstLength() const { return m_dFirstLength; }
    double GetLastLength() const { return m_dLastLength; }
    double GetSecondBranchAngle() const { return m_dSecondBranchAngle; }
    double GetSecondBranchLength() const { return m_dSecondBranchLength; }
    double GetThirdBranchAngle() const { return m_dThirdBranchAngle; }
    double GetThirdBranchLength() const { return m_dThirdBranchLength; }

private:
    CString m_strFileFolder;
    void AddControls();
    void SetBranchType(int type);
    void SetConnectionCount(int count);
    void CheckTypeButtons(int type);
    void CheckCountButtons(int count);
    double FieldReal(UINT id) const;
    int FieldInt(UINT id) const;

    int m_nBranchType = 1;
    int m_nConnectionCount = 3;
    double m_dSpeed = 1.0;
    double m_dWidth = 1.0;
    int m_nBranchCount = 2;
    double m_dBranchInterval = 1.0;
    double m_dBranchLength = 1.0;
    double m_dFirstBranchAngle = 15.0;
    double m_dFirstBranchLength = 1.0;
    double m_dFirstLength = 1.0;
    double m_dLastLength = 1.0;
    double m_dSecondBranchAngle = 10.0;
    double m_dSecondBranchLength = 1.0;
    double m_dThirdBranchAngle = 5.0;
    double m_dThirdBranchLength = 1.0;
};
