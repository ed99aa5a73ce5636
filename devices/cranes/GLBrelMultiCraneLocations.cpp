// The double-fork crane's location-edit boxes: one per cell while location editing is on, each
// showing and setting the cell's invalid and exchange-shelf marks.
#include "core/doc/KorvexDoc.h"
#include "devices/cranes/GLBrelEditLocationBox.h"
#include "devices/cranes/GLBrelMultiCrane.h"

void CGLBrelMultiCrane::ShowLocationMarkers(int on) {
    m_bMarkersShown = on;
    // Old boxes go first in both directions: switching on twice does not double them, and
    // switching off needs nothing more.
    RemoveLocationMarkers();
    CKorvexDoc* doc = GetDocument();
    if (on && doc) {
        for (int bank = 1; bank <= GetBankCount(); ++bank)
            for (int bay = 1; bay <= GetBayCount(); ++bay)
                for (int level = 1; level <= GetLevelCount(); ++level) {
                    CString name;
                    const int number = doc->MakeUniqueName("EDIT_", name);
                    auto* box = new CGLBrelEditLocationBox(0.0f, 0.0f, 0.0f, name, "", number, GetRackCellWidth(),
                                                           GetLevelClearHeight(level), GetRackCellLength(), 0.8f,
                                                           0.1f, 0.1f, this, doc);
                    box->SetBankBayLevel(bank, bay, level);
                    box->SetStatusValue(0);
                    box->SetLocked(1);
                    const unsigned char status = GetCellStatus(bank, bay, level);
                    // The disabled mark wins: a cell that is both disabled and an exchange shelf
                    // shows 0. A shelf alone shows 8, and a cell with neither mark shows 1.
                    box->SetLocationState((status & kCellDisabled) ? 0 : (status & kCellRelocation) ? 8 : 1);
                    doc->AddElement(box, TRUE);
                    m_LocationMarkers.AddTail(box);
                }
    }
    // Runs on switching off too, so exchange-shelf marks changed while editing reach the list that
    // ReleaseExchangeShelfReservation searches.
    RebuildExchangeShelfList();
}
