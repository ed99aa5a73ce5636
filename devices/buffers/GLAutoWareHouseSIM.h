#pragma once
// CGLAutoWareHouseSIM: the automated-warehouse host that serves groups of stacker cranes. This is
// its least form: the runtime class a crane finds on its "ControlConnect5" port and a rule device
// recognises as a reference device; the refresh a crane asks for after its properties changed;
// the stock query a crane makes before it takes a pallet out and the report it gives when it has
// stored one; the storage preparation a rule device asks for; the storage location an entry
// decision point asks for a load in front of the warehouse. Without the host's stock database
// the query confirms nothing, the preparation does nothing and a location request gets no answer;
// the reports and requests are kept in order. Its
// crane table, files and replies come with the host itself.
#include <memory>
#include <vector>

#include "core/GLElement.h"
#include "fw/List.h"

class CGLAutoWareHouseSIM : public CGLElement {
    KX_DECLARE_SERIAL(CGLAutoWareHouseSIM)
public:
    struct StoredReport {
        int group = 0;
        CString crane, barcode;
        int bank = 0, bay = 0, level = 0;
    };
    struct LocationRequest {
        CString element, barcode;
        int group = 0;
        CString load;
    };

    CGLAutoWareHouseSIM() = default;

    // Re-reads the bank, bay and level counts of the cranes it serves; here it only counts the
    // requests.
    virtual void UpdateCraneInfo() { ++m_nCraneInfoUpdates; }
    int GetCraneInfoUpdateCount() const { return m_nCraneInfoUpdates; }

    // The product labels the host keeps at a crane's location; *confirmed is 1 when the host
    // confirms the location. Without a stock database: 0 and no labels.
    virtual void GetLocationLabels(int group, const CString& crane, int bank, int bay, int level, int* confirmed,
                                   CStringList* labels);
    // A crane stored a pallet at the location.
    virtual void ReportStored(int group, const CString& crane, const CString& barcode, int bank, int bay, int level);
    const std::vector<StoredReport>& GetStoredReports() const { return m_storedReports; }

    // A batch operator hands over a batch for the host's terminal; non-zero when the host took it.
    // Without the host's batch handling nothing is taken.
    virtual int AcceptBatch(CObject* /*batch*/, CGLElement* /*batchOperator*/) { return 0; }

    // Chooses a storage location for a load that has none yet.
    virtual void PrepareLoadLocation(CGLElement* /*load*/) {}

    // An entry decision point (named) asks where the load with the barcode is to be stored, the
    // group number for the free-location search taken from the load. The host answers through the
    // element's SetEntryDecision, at once or later; without a stock database it does not answer.
    virtual void AssignStorageLocation(const CString& element, const CString& barcode, int group, CGLElement* load);
    const std::vector<LocationRequest>& GetLocationRequests() const { return m_locationRequests; }

    // A depalletizing station sends a pattern pallet back home: the station's name, the pallet's
    // barcode, its pattern (the host takes it over) and two values of the pallet.
    struct PalletReturn {
        CString station, barcode;
        int value1 = 0, value2 = 0;
    };
    virtual void BookPalletReturn(const CString& station, const CString& barcode, CObject* pattern, int value1,
                                  int value2);
    const std::vector<PalletReturn>& GetPalletReturns() const { return m_palletReturns; }

private:
    std::vector<PalletReturn> m_palletReturns;
    std::vector<std::unique_ptr<CObject>> m_returnedPatterns;
    int m_nCraneInfoUpdates = 0;
    std::vector<StoredReport> m_storedReports;
    std::vector<LocationRequest> m_locationRequests;
};

// ---- Picking patterns the host registers with a depalletizing station ---------------------------

// One case entry of a pattern line: the carton's barcode and its quantity.
class CPatternCaseEntry : public CObject {
    KX_DECLARE_SERIAL(CPatternCaseEntry)
public:
    void Serialize(CArchive& ar) override;
    CString m_strBarcode;
    CString m_strQuantity;
};

// One line of a pattern: the product code (its first 13 characters name the product), the quantity,
// the running total picked and the line's case entries (owned).
class CPatternLine : public CObject {
    KX_DECLARE_SERIAL(CPatternLine)
public:
    ~CPatternLine() override;
    void Serialize(CArchive& ar) override;
    CString m_strProductCode;
    CString m_strQuantity;
    CString m_strRunningTotal;
    CObList m_Cases{10};
};

// The picking pattern of one pallet: its key (the pallet's barcode) and its lines (owned).
class CPickingPattern : public CObject {
    KX_DECLARE_SERIAL(CPickingPattern)
public:
    ~CPickingPattern() override;
    void Serialize(CArchive& ar) override;
    CString m_strKey;
    CObList m_Lines{10};
};
