#include "logic/jobs/GLWarehousingWithPalletJM.h"

KX_IMPLEMENT_SERIAL(CGLWarehousingWithPalletJM, CGLJobManager, 1)

namespace {
const JobManagerPreset kPreset = {1, "00000300", "06", "1", "13", nullptr, 1, 0.8f, 1.0f, 1.0f};
} // namespace

CGLWarehousingWithPalletJM::CGLWarehousingWithPalletJM() : CPresetJobManager(kPreset) {
    CGLWarehousingWithPalletJM::Init();
}

int CGLWarehousingWithPalletJM::Init() {
    CPresetJobManager::Init();
    m_strJobCode = CString("1");
    return 0;
}
