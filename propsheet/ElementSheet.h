#pragma once
// The general property sheet of an element, opened the one way the element classes share: an
// open sheet comes to the front; otherwise a sheet with the caption and a builder bound to it and
// to the element are made and kept by the element, the general page gets the type text and "OK",
// the class adds its rows and the sheet is shown modeless. Answers 1.
#include <functional>

class CGLElement;
class CParameterSheetBuilder;

int OpenElementSheet(CGLElement* element, const char* caption, const char* typeText,
                     const std::function<void(CParameterSheetBuilder&)>& addRows);
// The opening part of that: null, with the open sheet brought to the front, when the element has
// one open; otherwise the builder of a new sheet under the caption, kept by the element, its
// general page given the type text and "OK". The caller adds its rows and shows the sheet.
CParameterSheetBuilder* BeginElementSheet(CGLElement* element, const char* caption, const char* typeText);

// Opens the element's property sheet for the edit commands: TRUE when the model was changed at
// once (a sheet shown modally and confirmed). A sheet left open as a modeless window changes the
// model only when its OK or Apply writes what a person changed in it (CGeneralDialog marks it).
bool EditPropertiesChangedModel(CGLElement* element);

// The rows of a box-shaped element's sheet: length, height and width in metres, colour 1 and
// the visibility check.
void AddBoxSheetRows(CParameterSheetBuilder& builder, float* length, float* height, float* width, int* visible);
