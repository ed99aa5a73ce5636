#include "fw/ui/SheetStrip.h"

#include "fw/ui/PropertySheet.h"

CDialog* FindSheetStrip(CPropertySheet& sheet) {
    auto* owner = dynamic_cast<ISheetStripOwner*>(&sheet);
    return owner ? &owner->GetSheetStrip() : nullptr;
}
