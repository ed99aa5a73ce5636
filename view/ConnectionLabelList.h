#pragma once
// CConnectionLabelList: the labels a 3D view shows beside the devices linked to the selected one,
// each naming the link's port. The list owns its labels and remembers whether it shows any.
#include <memory>
#include <vector>

#include "fw/String.h"

class CDeviceNameWnd;
class CGLElement;
class CKorvexView;

class CConnectionLabelList {
public:
    // The id the labels' windows get.
    enum { kLabelControlId = 1000 };

    CConnectionLabelList();
    // Deletes every remaining label (their windows go with them).
    virtual ~CConnectionLabelList();
    CConnectionLabelList(const CConnectionLabelList&) = delete;
    CConnectionLabelList& operator=(const CConnectionLabelList&) = delete;

    // Every label is hidden, taken out of the list and deleted; the list shows nothing then.
    virtual void HideAll();
    virtual int IsShowing() { return m_bShowing; }
    // A label for every device linked to the element on one of its named ports, at that device's
    // place in the view: the element's own ports first (target devices 1 to 8, job requests 1 to
    // 6, controls 1 to 8), then the ports of others it is linked on (the same, then reserve
    // target 1), its own reserve target 1, and the take-job and help links (own, then others').
    // Links under other names give no label. nameTip is the view's name label (not used).
    virtual void ShowConnectionNames(CGLElement* element, CDeviceNameWnd* nameTip, CKorvexView* view);

    int GetCount() const { return int(m_labels.size()); }
    const CDeviceNameWnd& GetLabel(int index) const { return *m_labels[size_t(index)]; }
    // The view's window goes: every label is dropped without touching the window again.
    void Detach();

private:
    // One label per link of the element's first (ownSide 1) or second list under that port name.
    void AddLabelsFor(CGLElement* element, const CString& port, int ownSide, CKorvexView* view);

    std::vector<std::unique_ptr<CDeviceNameWnd>> m_labels;
    int m_bShowing = 0;
};
