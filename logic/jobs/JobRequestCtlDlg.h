#pragma once
// CJobRequestCtlDlg: the request-control page (dialog 321 "要求控制器") a job manager adds to its
// own property sheet: the reservation of a temporary-storage place for a request, the filter by
// destination and the two tests that ignore a request by the state of a connected device. Each of
// the four lists offers "TargetDeviceName1" .. "TargetDeviceName8"; selection n stands for the
// manager's port "TargetDeviceConnect" + (n + 1). The job manager fills the members before the
// sheet shows and reads them back when the sheet is applied.
#include "fw/Object.h"
#include "fw/ui/PropertyPage.h"

class CJobRequestCtlDlg : public CPropertyPage, public CObject {
    KX_DECLARE_DYNCREATE(CJobRequestCtlDlg)
public:
    enum : UINT {
        IDD = 321,
        IDC_RESERVE_TEMPORARY = 117,
        IDC_FILTER_BY_DESTINATION = 118,
        IDC_IGNORE_IF_NEXT_HAS_GOODS = 120,
        IDC_IGNORE_IF_NEXT_EMPTY = 121,
        IDC_STORAGE_AREA_PORT = 1569,
        IDC_SIZE_SOURCE_PORT = 1570,
        IDC_GOODS_TEST_PORT = 1572,
        IDC_EMPTY_TEST_PORT = 1573,
    };
    static constexpr int kPortCount = 8;

    CJobRequestCtlDlg();

    void DoDataExchange(CDataExchange* pDX) override;
    // The four lists get the eight port texts, then the members go to the controls.
    BOOL OnInitDialog() override;

    // Bit 0: ignore while the next device has goods; bit 1: ignore while it is empty.
    void SetIgnoreFlags(int flags);
    int GetIgnoreFlags() const;

    int m_bReserveTemporary = 0;
    int m_nStorageAreaPort = 0;
    int m_nSizeSourcePort = 1;
    int m_bIgnoreIfNextHasGoods = 0;
    int m_nGoodsTestPort = 0;
    int m_bIgnoreIfNextEmpty = 0;
    int m_nEmptyTestPort = 0;
    int m_bFilterByDestination = 0;
};
