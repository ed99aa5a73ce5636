#pragma once
// CGLPalletIDManager: hands out pallet IDs. Sources linked to it under "IDManagerConnect" write its
// next ID into the barcode of each load they create; devices that bring loads with IDs of their
// own report them, so that the next IDs continue above them. The last ID is kept as six digits
// (without the header); the count wraps after 999999 with an error event.
#include "core/GLElement.h"

struct ProfileTarget;

class CGLPalletIDManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLPalletIDManager)
public:
    CGLPalletIDManager();
    ~CGLPalletIDManager() override;

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    int Init() override;
    // Parameter rows (LoadParameterLists.cpp); values are looked up through the class's rows.
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int GetValueByName(CString name, CMessageValue& value) override;
    int SetValueByName(CString name, CMessageValue& value) override;
    int EditProperties() override;  // GLPalletIDManagerProperties.cpp
    BOOL Reset() override;  // the stored ID back to "0"
    void Draw(DrawingView* view, int forced, int solid) override;
    CGLElement* CreateInstance() override;
    void SyncDefaultParameters(int write) override;  // section "PalletIDManager"
    int HasDefaultParameters() override { return 1; }

    // ---- The manager's own operations ---------------------------------------------------------
    virtual CString GetPalletId() { return m_strPalletId; }
    virtual void SetPalletId(CString id) { m_strPalletId = id; }
    virtual float ParseFloat(CString text);
    virtual CString FloatToString(float value);
    virtual void WriteIniDefaults(CString section, CString file);
    virtual void ReadIniDefaults(CString section, CString file);
    // The section's keys in their order, read or written (core/ProfileDefaults.h).
    void SyncDefaultKeys(const ProfileTarget& target);

    // The next ID: the stored number + 1 (wrapping from 1000000 to 1 with the event "PalletID is
    // over 1000000"), stored as six digits; answered with the header when the header is in use.
    void NextId(CString& id);
    // With the element's manager: raises the stored ID to id when id's number is greater; 1. 0
    // when the element has no manager.
    static int UpdateID(CGLElement* element, CString id);

    CString GetHeader() const { return m_strHeader; }
    void SetHeader(const CString& header) { m_strHeader = header; }
    int IsHeaderUsed() const { return m_bUseHeader; }
    void SetHeaderUsed(int used) { m_bUseHeader = used; }

    static constexpr const char* kIniSection = "PalletIDManager";

protected:
    int m_nIdManagerVersion = 2;
    CString m_strPalletId = "0";
    CString m_strHeader = "ID";
    int m_bUseHeader = 0;
};

// The ID protocol of sources and of devices that report IDs.
// The first element linked under "IDManagerConnect" that is a manager; null when there is none.
CGLPalletIDManager* FindPalletIdManager(CGLElement* element);
// The manager's next ID and 1; 0 (id untouched) without a manager.
int GetNextPalletId(CGLElement* element, CString& id);
// The source's next ID becomes the load's barcode (1); without a manager the barcode stays (0).
int AssignPalletId(CGLElement* source, CGLElement* load);
