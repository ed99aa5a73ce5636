#pragma once
// CGLShootShiwake: the chute sorting controller. This is its least form: the indicator it shows
// to the workers, the batch total that cage stations report into, the start of its next batch, the
// messages it is handed, and linking itself to the cage stations among its connections; its
// sorting plans, batch master, workers, drawing, sheet and record come with the controller itself.
#include <memory>

#include "core/GLElement.h"

class CGLShootShiwake : public CGLElement {
    KX_DECLARE_SERIAL(CGLShootShiwake)
public:
    CGLShootShiwake() = default;
    ~CGLShootShiwake() override;

    // Links itself once (on its first step) to the stations among its connections.
    BOOL UpdateStep(float dt, BOOL logFlag, CGLElement* source) override;
    void AddJob(std::unique_ptr<CMessage> message) override;

    // Makes itself the controller of every cage station among its next device and its links.
    virtual int ResolveLinks();
    // Whether the indicator is shown.
    virtual int IsBoardShown() { return m_bBoardShown; }
    void SetBoardShown(int shown) { m_bBoardShown = shown; }
    // A cage station reports pieces into the batch total.
    virtual void AddCountedPieces(int n) { m_nPlanTarget += n; }
    int GetBatchTotal() const { return m_nPlanTarget; }
    // A cage station's part of the batch is finished: the next batch starts; answers the number of
    // batches started so far.
    virtual int OnCageFinished() { return ++m_nBatchesStarted; }
    int GetBatchesStarted() const { return m_nBatchesStarted; }
    // The messages handed to the controller, oldest first (it keeps them).
    const CObList& GetReceivedMessages() const { return m_Received; }

private:
    int m_bBoardShown = 0;
    int m_nPlanTarget = 0;
    int m_nBatchesStarted = 0;
    int m_bLinked = 0;
    CObList m_Received;
};
