#pragma once
// CGLEntryDecisionPoint: a small gate between a carrying device (its previous device) and the device
// after it, in front of an automated warehouse. It holds every new load at the end of the previous
// device until the warehouse host linked on its "ControlConnect2" port has given the load its bank,
// bay, level and destination, then lets the load through to the next device. It never carries a
// load itself: it answers the previous device's entry-space question and passes the hand-over on.
#include "core/GLElement.h"

class CGLEntryDecisionPoint : public CGLElement {
    KX_DECLARE_SERIAL(CGLEntryDecisionPoint)
public:
    static constexpr const char* kNamePrefix = "ENTRY_DECISION_POINT_";

    CGLEntryDecisionPoint();
    // At a place, with a name, a running number and a document: a 0.2 m cube in light blue.
    CGLEntryDecisionPoint(float x, float y, float z, CString name, int number, CKorvexDoc* document);

    // ---- Element operations -------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void BuildParameterList(CPtrList* list) override;
    int Init() override;
    void GetContextMenu(DrawingView* view, int x, int y) override;
    // Hands the load straight to the next device (0 without one).
    BOOL AcceptLoad(CGLElement* load) override;
    void Draw(DrawingView* view, int showAll, int solid) override;
    // The gate: 0 for a load the host has not placed yet (a new load is announced to the host), the
    // next device's entry space once it has; 0 without a sender, a load or a next device.
    float GetEntrySpace(CGLElement* sender, CGLElement* load) override;
    int EditProperties() override;

    // ---- Own operations --------------------------------------------------------------------------
    virtual int IsDecided() { return m_bDecided; }
    virtual CString GetLastLoadName() { return m_strLastLoadName; }
    // The host's answer: the first load on the previous device (from the head) with the barcode gets
    // the bank, bay, level and destination, and the gate opens for the load it asked about.
    virtual void SetEntryDecision(CString barcode, int bank, int bay, int level, CString destination);
    // The host's name for the same answer.
    void SetStorageLocation(CString barcode, int bank, int bay, int level, CString destination) {
        SetEntryDecision(barcode, bank, bay, level, destination);
    }

protected:
    int m_nEntryVersion = 1;
    CString m_strLastLoadName;
    int m_bDecided = 0;
};
