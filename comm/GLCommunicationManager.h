#pragma once
// CGLCommunicationManager: a model element between the model's devices and an outside host reached
// through a socket device. It keeps three pools of numbered terminal records, each a terminal that a
// worker holds for its dialogue with the host, and forwards telegrams to the element linked to it
// as "SocketDeviceConnect". It does nothing in the run and draws nothing of its own; the
// handheld-terminal manager gives the pools and the telegrams their meaning.
#include "comm/ManDeviceEntry.h"
#include "core/GLElement.h"
#include "fw/List.h"

class CGLCommunicationManager : public CGLElement {
    KX_DECLARE_SERIAL(CGLCommunicationManager)
public:
    static constexpr const char* kSocketLink = "SocketDeviceConnect";
    using Pool = CListT<CManDeviceEntry*>;

    CGLCommunicationManager() = default;
    CGLCommunicationManager(const CGLCommunicationManager&) = delete;
    CGLCommunicationManager& operator=(const CGLCommunicationManager&) = delete;
    ~CGLCommunicationManager() override;

    // ---- Element operations -------------------------------------------------------------------
    // After the element's own record: reserved integer, the count text and name of pools 2, 1 and
    // 3, then the record lists of pools 2, 1 and 3.
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLCommunicationManager; }
    BOOL Reset() override { return 1; }
    int EditProperties() override { return 1; }
    BOOL OpenView() override { return FALSE; }
    void GetContextMenu(DrawingView* view, int x, int y) override {}
    void Draw(DrawingView* view, int showAll, int solid) override {}
    // Nothing to do in a run: the manager answers calls only.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;

    // Telegrams go out through the element linked as "SocketDeviceConnect"; 0 when none is.
    int SendSocketData(CString sender, CString receiver, CString employee, CString area, CString kind, CString status,
                       CString mode, CString code, int dataLength, int recordCount, CString data) override;
    int SendShortSocketData(CString sender, CString receiver, CString employee, CString area, CString code,
                            int dataLength, CString data) override;
    CString GetHostEquipmentName() override { return "0"; }

    // ---- The pools ------------------------------------------------------------------------------
    // Stores name and count text, then appends free records until the pool holds the count (the
    // decimal value of the count text); a pool never shrinks here.
    virtual void SetupPool3(CString name, CString count);
    virtual void SetupPool2(CString name, CString count);
    virtual void SetupPool1(CString name, CString count);
    // The first free record, taken for the worker with the five texts; none when all are in use.
    // Pools 1 and 2 keep the area with "000000" appended, pool 3 as given.
    virtual CManDeviceEntry* AllocateRecord3(CString worker, CString employee, CString area, CString field4,
                                             CString field5);
    virtual CManDeviceEntry* AllocateRecord2(CString worker, CString employee, CString area, CString field4,
                                             CString field5);
    virtual CManDeviceEntry* AllocateRecord1(CString worker, CString employee, CString area, CString field4,
                                             CString field5);
    // The first record matching the key by kind: 1 sequence number, 3 code, 4 worker key of a record
    // in use; none for any other kind.
    virtual CManDeviceEntry* FindRecord3(CString key, int kind);
    virtual CManDeviceEntry* FindRecord2(CString key, int kind);
    virtual CManDeviceEntry* FindRecord1(CString key, int kind);

    const Pool& GetPool(int number) const { return *PoolOf(number); }
    CString GetPoolName(int number) const { return m_strPoolName[number - 1]; }
    CString GetPoolCountText(int number) const { return m_strPoolCount[number - 1]; }
    // The element linked as "SocketDeviceConnect"; null when none is.
    CGLElement* GetSocketDevice();

protected:
    Pool* PoolOf(int number) { return number == 1 ? &m_pool1 : number == 2 ? &m_pool2 : &m_pool3; }
    const Pool* PoolOf(int number) const { return number == 1 ? &m_pool1 : number == 2 ? &m_pool2 : &m_pool3; }
    void SetupPool(int number, const CString& name, const CString& count);
    CManDeviceEntry* AllocateRecord(int number, const CString& worker, const CString& employee, const CString& area,
                                    const CString& field4, const CString& field5);
    CManDeviceEntry* FindRecord(int number, const CString& key, int kind);
    void ClearPool(int number);

    Pool m_pool1{10}, m_pool2{10}, m_pool3{10};
    CString m_strPoolCount[3];
    CString m_strPoolName[3];
};
