#pragma once
// The general page's DXF file row of an element's sheet: shown with the element's drawing state,
// and applied to the element's drawing data when the sheet is confirmed.
//
// The drawing is switched on or off and a newly chosen file is read into the drawing data.
class CDXFDataEntry;
class CGLElement;
class CGeneralDialogPage1;

// Confirming the row: the element's display list follows the switch; a newly chosen file is read
// into the drawing (its name and the page's entered name are cleared); a drawing switched off is
// emptied. Answers true when a file was read.
bool ApplyDXFFileRow(CGLElement* element, CDXFDataEntry& drawing, CGeneralDialogPage1& page);
// The same steps once the switch and the file name are in the drawing data.
bool ApplyDXFDrawing(CGLElement* element, CDXFDataEntry& drawing);
