#pragma once
// The aisle group's access limit as a property sheet shows it: a text row holding a whole number.
#include "fw/String.h"

class CGeneralDialog;

// With the sheet open the limit is read from the text; a negative limit is refused with the
// message of the string table and becomes 0, written back into the text and the sheet's text row
// (so the next Apply does not refuse it again). Without the sheet the limit is kept as it is.
void ReadStreetAccessLimit(CGeneralDialog* sheet, int row, CString& text, int& limit);
