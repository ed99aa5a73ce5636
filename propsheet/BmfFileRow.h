#pragma once
// The general page's 3D file row: the BMF model an element carries.
class CGLElement;
class CGeneralDialogPage1;

// Applies the row when the page shows it: a chosen ".bmf" file is read into a new model of an
// element that has none; cleared, the element's model is deleted and its uniform scale is 1.0
// again. A sheet that does not show the row leaves the element's model as it is.
void Apply3DFile(CGLElement* element, CGeneralDialogPage1& page);
