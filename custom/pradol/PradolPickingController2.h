#pragma once
// CPradolPickingController2: the customer's second picking controller, which feeds the floor
// controllers batch by batch. This is its least form: a controller with the element's record alone
// whose initialisation from the data files has nothing to load; it keeps the batch controller that
// paces it and the batch that controller released last. Its files, sending and record come with
// the controller itself.
#include "custom/pradol/PradolController.h"

class CPradolBatchController;

class CPradolPickingController2 : public CPradolController {
    KX_DECLARE_SERIAL(CPradolPickingController2)
public:
    CPradolPickingController2() = default;
    void Serialize(CArchive& ar) override { SerializeElementOnly(ar); }

    // The batch controller releases a batch.
    void SetShiwakeCode2(CString text) override { m_strReleasedBatch = text; }
    CString GetReleasedBatch() const { return m_strReleasedBatch; }
    void SetBatchController(CPradolBatchController* controller) { m_pBatchController = controller; }
    CPradolBatchController* GetBatchController() const { return m_pBatchController; }

    // A deleted batch controller is forgotten.
    bool HoldsDeviceTables() const override { return true; }
    bool ForgetDevice(CGLElement* element) override;

private:
    CPradolBatchController* m_pBatchController = nullptr;
    CString m_strReleasedBatch = "No Batch";
};
