// Where the active view's matrices come from for plug-in devices: the active child frame's view of
// the running application.
#include "app/ChildFrame.h"
#include "app/KorvexApp.h"
#include "app/MainFrame.h"
#include "comm/ActiveViewMatrices.h"
#include "view/KorvexView.h"

namespace {

ActiveViewMatrices FromActiveView() {
    CKorvexApp* app = GetKorvexApp();
    CMainFrame* frame = app ? app->GetMainFrame() : nullptr;
    CChildFrame* child = frame ? frame->MDIGetActive() : nullptr;
    CKorvexView* view = child ? child->GetActiveView() : nullptr;
    if (!view) return {};
    return {view->GetModelViewMatrix(), view->GetInverseViewRotation()};
}

struct RegisterSource {
    RegisterSource() { RegisterActiveViewMatricesSource(FromActiveView); }
} const kRegisterSource;

}  // namespace
