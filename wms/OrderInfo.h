#pragma once
// COrderInfo: one order file below its header: its OrderFileInfo texts and one list of sections
// per section kind. The order info owns its sections.
// Least form: the identifier, the file path and the section lists that the sources walk; reading
// the file and the archive form come with the order file reader.
#include "fw/List.h"
#include "fw/Object.h"
#include "fw/String.h"

class COrderInfo : public CObject {
    KX_DECLARE_DYNAMIC(COrderInfo)
public:
    static constexpr int kSectionListCount = 17;

    COrderInfo() = default;
    COrderInfo(const CString& id, const CString& purpose, const CString& subOrderId, const CString& processCode);
    ~COrderInfo() override;
    COrderInfo(const COrderInfo&) = delete;
    COrderInfo& operator=(const COrderInfo&) = delete;

    virtual CString GetID() const { return m_strID; }
    virtual void SetID(const CString& v) { m_strID = v; }
    virtual CString GetPurpose() const { return m_strPurpose; }
    virtual void SetPurpose(const CString& v) { m_strPurpose = v; }
    virtual CString GetFilePath() const { return m_strFilePath; }
    virtual void SetFilePath(const CString& v) { m_strFilePath = v; }
    virtual CString GetProcessCode() const { return m_strProcessCode; }
    virtual void SetProcessCode(const CString& v) { m_strProcessCode = v; }

    // The section list of the index, 0 to 16 in field order (Initialize, Man-OutOrder,
    // Device-OutOrder, Branch, Man-InOrder, Device-InOrder, Option, Depalletize, Picking, Replenish,
    // Assort, AWH, DeviceGenerate, Kvt, Sorter, the extra list, Arrival).
    CObList& GetSectionList(int index) { return *m_sectionLists[index]; }

    // The section lists, public as their users walk them directly.
    CObList m_listInitialize{10};
    CObList m_listManOutOrder{10};
    CObList m_listDeviceOutOrder{10};
    CObList m_listBranch{10};
    CObList m_listManInOrder{10};
    CObList m_listDeviceInOrder{10};
    CObList m_listOption{10};
    CObList m_listDepalletize{10};
    CObList m_listPicking{10};
    CObList m_listReplenish{10};
    CObList m_listAssort{10};
    CObList m_listAWH{10};
    CObList m_listDeviceGenerate{10};
    CObList m_listKvt{10};
    CObList m_listSorter{10};
    CObList m_listExtra{10};
    CObList m_listArrival{10};

private:
    CString m_strSpare;
    CString m_strID;
    CString m_strPurpose;
    CString m_strSubOrderID;
    CString m_strFilePath;
    CString m_strProcessCode;
    int m_nVersion = 1;
    CObList* const m_sectionLists[kSectionListCount] = {
        &m_listInitialize, &m_listManOutOrder, &m_listDeviceOutOrder, &m_listBranch, &m_listManInOrder,
        &m_listDeviceInOrder, &m_listOption, &m_listDepalletize, &m_listPicking, &m_listReplenish,
        &m_listAssort, &m_listAWH, &m_listDeviceGenerate, &m_listKvt, &m_listSorter,
        &m_listExtra, &m_listArrival};
};
