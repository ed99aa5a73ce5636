#pragma once
// CPradolCarTrackController: the customer's controller of a car track system; it chooses where the
// pallets that arrive at the input sections linked to it go. This is its least form: the
// destination query the input sections ask, answering no choice; its routing tables, links and
// record come with the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolCarTrackController : public CPradolController {
    KX_DECLARE_SERIAL(CPradolCarTrackController)
public:
    CPradolCarTrackController() = default;
    // The element record alone until the controller's own record comes.
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }
    // The destination of a pallet that arrived at a linked input section; empty when the
    // controller cannot choose one.
    virtual CString GetPalletDestination(CGLElement* /*pallet*/) { return CString(); }
};
