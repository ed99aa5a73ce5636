// The conveyor's answers about the load that came on last.
#include "devices/conveyors/straight/GLConveyer.h"
#include "devices/loads/boxes/GLBoxOfCarton.h"
#include "devices/loads/pallets/GLOricon.h"

// A carton answers with its own text, an oricon with the first product code it collects; no load
// or another kind of load gives an empty string.
CString CGLConveyer::GetLastSyouhinCode() {
    CGLElement* last = GetLastLoad(nullptr);
    if (DynamicDownCast<CGLBoxOfCarton>(last)) return last->GetLoadText();
    if (auto* oricon = DynamicDownCast<CGLOricon>(last)) {
        CStringList codes;
        oricon->CollectProducts(codes);
        // GetHead needs a non-empty list.
        if (!codes.IsEmpty()) return codes.GetHead();
    }
    return CString();
}

CString CGLConveyer::GetLastBoxInfo() { return GetLastSyouhinCode(); }
