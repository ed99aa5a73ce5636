#pragma once
// CPradolPartSource: where goods enter a customer model. In automatic mode it makes an empty
// customer pallet at every interval; otherwise it works off the "CREATE_PART" requests the
// controllers place in it: pallets filled from the product master, a mixed multi-product pallet,
// or single boxes released one an interval. A source at a truck berth then asks the requesting
// controller for a worker. Timing, load size and colour, drawing and record come from the pallet
// source.
#include <deque>
#include <memory>

#include "core/Message.h"
#include "devices/loads/sources/GLPalletSource.h"

class CPradolMultiPallet;
class CPradolTrackController;

class CPradolPartSource : public CGLPalletSource {
    KX_DECLARE_SERIAL(CPradolPartSource)
public:
    static constexpr const char* kNamePrefix = "PRODUCT_SOURCE_";
    static constexpr const char* kIniSection = "ProductSource";
    static constexpr int kVersion = 5;
    // The room the next device must have before a pallet is made or a request is worked off.
    static constexpr float kEntryGate = 1.1f;

    CPradolPartSource();
    ~CPradolPartSource() override;
    CPradolPartSource(const CPradolPartSource&) = delete;
    CPradolPartSource& operator=(const CPradolPartSource&) = delete;

    // The pallet source's record, then int version (5), automatic mode (v2), use-pallet (v3),
    // multi pallet (v4) and the loads' translucency (v5). A version-1 record takes its automatic
    // mode from its form.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    // Appends the request; it is worked off at a later step.
    void AddJob(std::unique_ptr<CMessage> message) override;
    void BuildParameterList(CPtrList* list) override;
    void BuildGroupedParameterList(CPtrList* list) override;
    int EditProperties() override;
    int ApplyProperties() override;
    // Section "ProductSource" of the settings file.
    void SyncDefaultParameters(int write) override;
    // The berth and the pending box may leave the model before the source.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

    // Requests wait or boxes of a request are still to leave.
    bool IsBusy() const { return !m_RequestList.empty() || m_pPendingBoxes != nullptr; }
    int GetRequestCount() const { return int(m_RequestList.size()); }
    // The box waiting for room at the next device, or null.
    CGLElement* GetPendingBox() const { return m_pPendingBox; }
    int GetPendingBoxCount() const { return m_pPendingBoxes ? int(m_pPendingBoxes->GetCount()) : 0; }

    // A truck berth links itself to the source it serves (null unlinks).
    void SetBerth(CPradolTrackController* berth) { WakeUp(); m_pBerth = berth; }
    CPradolTrackController* GetBerth() const { return m_pBerth; }

    void SetAutoMode(int on) { WakeUp(); m_bAutoMode = on; }
    int GetAutoMode() { return m_bAutoMode; }
    void SetDestinationName(CString name) { SetDestination(name); }
    int GetMultiPallet() { return m_bMultiPallet; }
    void SetMultiPallet(int on) { WakeUp(); m_bMultiPallet = on; }
    int GetUsePallet() { return m_nUsePallet; }
    void SetUsePallet(int use) { WakeUp(); m_nUsePallet = use; }
    float GetLoadColorRed() { return m_fPalletColor[0]; }
    float GetLoadColorGreen() { return m_fPalletColor[1]; }
    float GetLoadColorBlue() { return m_fPalletColor[2]; }
    void SetLoadColorRed(float v) { m_fPalletColor[0] = v; }
    void SetLoadColorGreen(float v) { m_fPalletColor[1] = v; }
    void SetLoadColorBlue(float v) { m_fPalletColor[2] = v; }
    float GetLabelAlpha() const { return m_fLabelAlpha; }
    void SetLabelAlpha(float alpha) { m_fLabelAlpha = alpha; }

    // A multi-product pallet of the request's "CreateList" entries (code and pieces), entered in
    // the document; null when an entry names a product the master cannot pack or the pallet
    // refuses a box (the partly filled pallet stays in the document).
    CPradolMultiPallet* CreateMixedPallet(const CMessage& request);

private:
    // One interval of a box-mode request: the next box made and offered.
    BOOL ReleasePendingBox();
    // An empty pallet of the source's size, form and colour, entered in the document and offered.
    BOOL MakeAutomaticPallet();
    // Works off the first "CREATE_PART" request; 0 when none is left.
    BOOL WorkOffRequest();
    // Hands the load to the next device; it takes the loads' translucency when taken.
    void Offer(CGLElement* load);
    // Asks the request's sender for a worker for the berth.
    void RequestWorker(const CMessage& request);
    void DeletePendingBoxes();
    void SyncProductSourceKeys(const ProfileTarget& target);

    std::deque<std::unique_ptr<CMessage>> m_RequestList;
    float m_fLabelAlpha = 1.0f;
    int m_bAutoMode = 1;
    int m_nUsePallet = 1;
    CObList* m_pPendingBoxes = nullptr;  // owned, with its box records
    CGLElement* m_pPendingBox = nullptr;  // in the document
    int m_nVersion = kVersion;
    int m_bMultiPallet = 0;
    CPradolTrackController* m_pBerth = nullptr;  // not part of the record
};
