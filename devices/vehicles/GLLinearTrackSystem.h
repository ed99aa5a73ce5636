#pragma once
// CGLLinearTrackSystem: a rack system served by tracks, which can place lift stores beside itself
// and choose the level at which such a lift delivers a load. This is its least form: the queries
// the lift store and the document's commands ask of it, and what initial stock needs of it: its
// working area, bank range and cell values, the two racks taking pallets, clearing them and the
// location-master lines. The tracks, the rack drawing, the record and the dialogs come with the
// system itself.
#include <array>

#include "core/GLElement.h"

class CGLReserver;

class CGLLinearTrackSystem : public CGLElement {
    KX_DECLARE_SERIAL(CGLLinearTrackSystem)
public:
    static constexpr int kReservoirPositions = 4;

    CGLLinearTrackSystem() = default;
    void Serialize(CArchive& ar) override;
    CGLElement* CreateInstance() override { return new CGLLinearTrackSystem; }

    // The output cell index (the chosen level - 1) at which the lift delivers the load, or -1 when
    // the system finds no location for it (always, until the system's locations exist).
    virtual int RequestLocationForReserver(CGLReserver* lift, CGLElement* load);
    // Whether the lift position i (0 to 3) already holds a lift.
    BOOL IsReservoirPlaced(int i) const;
    // Places and links a lift at position i; 0 when the position is out of range or taken.
    int PlaceReservoir(int i, CGLReserver* lift);
    // Mode 1 in, 2 out: whether the system has room for one more I/O section of that mode (none
    // until its sections exist).
    BOOL HasFreeIOSlot(int mode) const;
    void RemoveReference(CGLElement* element) override;

    // ---- Racks and locations ------------------------------------------------------------------
    CString GetLocationName() override { return m_strWorkingArea; }
    void SetWorkingArea(const CString& area) { m_strWorkingArea = area; }
    virtual int GetBankStartNumber() { return m_nBankStartNumber; }
    virtual void SetBankStartNumber(int number) { m_nBankStartNumber = number; }
    virtual int GetBankCount() { return m_nBankCount; }
    virtual void SetBankCount(int count) { m_nBankCount = count; }
    int GetBayCount() const { return m_nBayCount; }
    void SetBayCount(int count) { m_nBayCount = count; }
    int GetLevelCount() const { return m_nLevelCount; }
    void SetLevelCount(int count) { m_nLevelCount = count; }
    // The size of one rack cell (metres).
    virtual float GetCellLengthValue() { return m_fCellLength; }
    virtual float GetCellWidthValue() { return m_fCellWidth; }
    virtual float GetCellHeightValue() { return m_fCellHeight; }
    void SetCellValues(float length, float width, float height) {
        m_fCellLength = length, m_fCellWidth = width, m_fCellHeight = height;
    }
    // A location of an outside bank number (from the bank start number) inside the racks.
    bool IsValidLocation(int bank, int bay, int level) override;
    // Rack 1 or 2 takes the pallet (its bank becomes the rack number); 1.
    int AddPalletToRack(CGLElement* pallet) override { return AddPalletToRack1(pallet); }
    virtual int AddPalletToRack1(CGLElement* pallet);
    int AddPalletToRack2(CGLElement* pallet) override;
    // The pallets the racks hold, in the order they were taken.
    const CObList& GetRackPallets() const { return m_lstChildren; }
    // Every rack pallet leaves the racks and the model (at the end of the tick).
    virtual void ClearRacks();
    // Every outside bank, bay and level (level fastest): "<area>-BB-YY-LL, <text>" (plain) or the
    // CSV row of the location master (detailed), each ended by "\n", appended to the output.
    virtual void WriteLocationMasterLines(CString text, CString& output, int detailed);

private:
    int TakePallet(CGLElement* pallet, int rack);

    CString m_strWorkingArea;
    int m_nBankStartNumber = 1;
    int m_nBankCount = 2;
    int m_nBayCount = 1;
    int m_nLevelCount = 1;
    float m_fCellLength = 1.1f, m_fCellWidth = 1.1f, m_fCellHeight = 1.1f;
    std::array<CGLReserver*, kReservoirPositions> m_Reservoirs{};
};
