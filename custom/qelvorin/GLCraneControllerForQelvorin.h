#pragma once
// CGLCraneControllerForQelvorin: the crane controller of a Qelvorin site. The picking-station
// controllers send it inventory requests (a number of pallets of one consignment for one
// destination); it finds the pallets in the racks of the cranes of its first link list, reserves
// their cells and queues one retrieval work per pallet under the crane's number, then hands the
// works to the cranes one at a time, or two merged into one trip to a multi-crane that can carry
// two. It uses the shipping controller's queues and lookups but not its generation step.
#include <memory>

#include "fw/List.h"
#include "wms/GLShippingController.h"

class CMessage;

class CGLCraneControllerForQelvorin : public CGLShippingController {
    KX_DECLARE_SERIAL(CGLCraneControllerForQelvorin)
public:
    static constexpr const char* kNamePrefix = "CRANE_CTL_";
    static constexpr int kQelvorinVersion = 2;

    CGLCraneControllerForQelvorin();
    CGLCraneControllerForQelvorin(float x, float y, float z, CString name, int number, CKorvexDoc* document);
    ~CGLCraneControllerForQelvorin() override;

    // ---- Element operations -------------------------------------------------------------------
    // The shipping controller's record, then version 2, the waiting requests and the out mode.
    void Serialize(CArchive& ar) override;
    int Init() override;
    BOOL Reset() override;
    // An inventory request ("SeiriID", "Destination", "Count"); the controller owns it.
    void AddJob(std::unique_ptr<CMessage> message) override;
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    int EditProperties() override;
    // Registered controllers and served devices are forgotten when the document removes them.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;
    bool MayHoldAnyOf(const CRemovalRound& round) const override;

    // ---- The controller's own operations ------------------------------------------------------
    // No linked element works a message of type 9 or 10, and no linked multi-crane works in
    // in/out mode 1, 2, 5 or 6.
    bool CranesReady();
    // Works for the first count stored pallets of the consignment; false (after the message and
    // the run's stop) when fewer are stored or a location has no crane.
    bool ProcessInventoryRequest(const CString& id, int count, const CString& destination);
    // One reserved cell and its retrieval work, queued under the crane's number.
    void CreateRetrievalWork(const CString& location, const CString& destination);
    // Hands the queued works to the linked devices that can take them.
    void DispatchCraneWork(float dt);
    // The second work rides with the first (the first gets the second's location as its second
    // job); the second is deleted.
    static void MergeWorks(CMessage& first, std::unique_ptr<CMessage> second);

    int GetOutMode() const { return m_nOutMode; }
    void SetOutMode(int mode) { m_nOutMode = mode; }
    CListT<CMessage*>& GetInventoryRequests() { return m_InventoryRequests; }

private:
    void DeleteRequests();
    // The crane holding the bank for each location (null where none does).
    CGLElement* CraneForLocation(const CString& location);

    CListT<CMessage*> m_InventoryRequests;
    int m_nOutMode = 0;
    int m_nQelvorinVersion = kQelvorinVersion;
};
