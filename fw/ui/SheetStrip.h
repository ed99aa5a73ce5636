#pragma once
// A property sheet that shows a strip of its own controls beside its pages (a rule list with its
// buttons, say) offers it through this interface. The strip is a dialog model that the sheet owns;
// a host shows it to the right of the pages, inside the sheet's window, opens it before the sheet's
// OnInitSheet runs and closes it before the sheet closes. Hosts find it by a cross-cast from the
// sheet, so sheets without a strip need nothing.
class CDialog;
class CPropertySheet;

class ISheetStripOwner {
public:
    virtual ~ISheetStripOwner() = default;
    // The strip's dialog model; its controls exist when the sheet is shown.
    virtual CDialog& GetSheetStrip() = 0;
    // The strip's width in pixels.
    virtual int GetSheetStripWidth() const = 0;
};

// The sheet's strip, or null when it has none.
CDialog* FindSheetStrip(CPropertySheet& sheet);
