// The controller page's read command behind CPradolController: the file names become the names of
// every controller, and every controller of the model is initialised from them in a fixed class
// order.
#include "core/doc/KorvexDoc.h"
#include "custom/pradol/GLMasterBatchController.h"
#include "custom/pradol/PradolAutoWHController.h"
#include "custom/pradol/PradolCarTrackController.h"
#include "custom/pradol/PradolController.h"
#include "custom/pradol/PradolDPController.h"
#include "custom/pradol/PradolFactoryController.h"
#include "custom/pradol/PradolFloorController.h"
#include "custom/pradol/PradolHiraokiController.h"
#include "custom/pradol/PradolHotenController.h"
#include "custom/pradol/PradolPickingController.h"
#include "custom/pradol/PradolPickingController2.h"
#include "custom/pradol/PradolStockController.h"
#include "custom/pradol/PradolWorkController.h"
#include "fw/ui/UiHost.h"

namespace {

// A class of the walk: the files it needs (up to two, -1 for none; all of them, or at least one
// with `any`) and its messages for missing files and for a failed initialisation.
struct InitializedClass {
    const CRuntimeClass* runtimeClass;
    int files[2];
    bool any;
    UINT missingMessage;
    UINT failureMessage;
};

const InitializedClass kClasses[] = {
    {RUNTIME_CLASS(CPradolStockController), {kStockLoc, kStockZaiko}, false, 522, 523},
    {RUNTIME_CLASS(CPradolHiraokiController), {kHiraLoc, kHiraZaiko}, false, 524, 525},
    {RUNTIME_CLASS(CPradolFactoryController), {kKojyoNyuko, -1}, false, 526, 527},
    {RUNTIME_CLASS(CPradolHotenController), {kHotenNyuko, kHotenSyuko}, true, 528, 529},
    {RUNTIME_CLASS(CPradolPickingController), {kKyakusakiSyuko, -1}, false, 530, 531},
    {RUNTIME_CLASS(CPradolDPController), {kDPLoc, kDPZaiko}, false, 532, 533},
    {RUNTIME_CLASS(CPradolAutoWHController), {kWHSyuko, kWHZaiko}, false, 534, 535},
    {RUNTIME_CLASS(CPradolCarTrackController), {-1, -1}, false, 0, 536},
    {RUNTIME_CLASS(CPradolWorkController), {-1, -1}, false, 0, 537},
    {RUNTIME_CLASS(CPradolFloorController), {-1, -1}, false, 0, 538},
    {RUNTIME_CLASS(CGLMasterBatchController), {-1, -1}, false, 0, 539},
    {RUNTIME_CLASS(CPradolPickingController2), {-1, -1}, false, 0, 540},
};

bool FilesSet(const InitializedClass& c) {
    bool anySet = false, allSet = true;
    for (int file : c.files) {
        if (file < 0) continue;
        const bool set = !CPradolController::GetDataFile(file).IsEmpty();
        anySet = anySet || set;
        allSet = allSet && set;
    }
    return c.files[0] < 0 || (c.any ? anySet : allSet);
}

}  // namespace

BOOL CPradolController::InitializeAll(const CString (&files)[kPradolDataFileCount]) {
    for (int file = 0; file < kPradolDataFileCount; ++file) s_strDataFiles[file] = files[file];
    CKorvexDoc* document = GetDocument();
    if (document) {
        for (CObject* o : document->GetModelList()) {
            for (const InitializedClass& c : kClasses) {
                if (!o->IsKindOf(c.runtimeClass)) continue;
                auto* controller = dynamic_cast<CPradolController*>(o);
                if (!controller) continue;
                if (!FilesSet(c)) {
                    UiMessageBox(c.missingMessage);
                    return FALSE;
                }
                if (!controller->InitializeFromFiles(this)) {
                    UiMessageBox(c.failureMessage);
                    return FALSE;
                }
            }
        }
    }
    UiMessageBox(542);
    return TRUE;
}
