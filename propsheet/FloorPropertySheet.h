#pragma once
// CFLoorPropertySheet: the environment settings sheet (background, floors, control) that the
// document opens for its environment command. RunEnvironmentSheet fills the three pages from the
// document's values, shows the sheet and takes the values back on OK.
#include "fw/Object.h"
#include "fw/ui/PropertySheet.h"

struct CEnvironmentSettings;

class CFLoorPropertySheet : public CPropertySheet, public CObject {
    KX_DECLARE_DYNAMIC(CFLoorPropertySheet)
public:
    enum : UINT { IDS_CAPTION = 736 };
    explicit CFLoorPropertySheet(const char* caption, CDialog* parent = nullptr, int selectPage = 0)
        : CPropertySheet(caption, parent, selectPage) {}
};

// Shows the sheet on the settings: IDOK with the settings taken back; IDCANCEL with the drawing
// records of floors added in the sheet deleted and the settings as they were.
int RunEnvironmentSheet(CEnvironmentSettings& settings);
