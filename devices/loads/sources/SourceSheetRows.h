#pragma once
// The rows the load sources (pallet source, part source) share on their property sheets: the
// random range, destination, time window and count limit, the three data-file rows with the line
// formats their Format dialogs offer, and the failure-time choice.
#include "fw/String.h"
#include "fw/Types.h"

class CGeneralDialogPage4;
class CParameterSheetBuilder;

struct SheetLabel {
    UINT id;
    const char* name;
};

// The members the shared rows are bound to.
struct SourceTimingRows {
    float* minInterval;
    float* maxInterval;
    CString* destination;  // null: the source shows its destination elsewhere
    int* startOn;
    float* start;
    int* endOn;
    float* end;
    int* limitOn;
    int* limit;
    int* useDistribution;
    CString* distribution;
    int* useGeneration;
    CString* generation;
    int* useBarcode;
    CString* barcode;
    SheetLabel barcodeRow;
    int* failureMode;
};

// Adds the rows in their order: random minimum and maximum, destination, start, end, limit, the
// distribution, generation and barcode file rows, the failure-time choice.
void AddSourceTimingRows(CParameterSheetBuilder& builder, const SourceTimingRows& rows);

// The file rows grey the rows they stand in for while ticked: the distribution file the random
// interval rows and the start, end and limit rows; the generation file the same rows and the
// distribution file row, while its time item is chosen.
void LinkSourceFileRows(CGeneralDialogPage4& page);

// The line formats of the three file rows (parameter page rows 4, 5 and 6) and their Ref captions.
struct SourceFileFormats {
    SheetLabel generationBase;  // id 0: the generation row has no fixed part
    const SheetLabel* generationItems;
    int generationItemCount;
    const int* generationChosen;
    SheetLabel barcodeBase;
    int rgbChosen;
};
void SetSourceFileFormats(CGeneralDialogPage4& page, const SourceFileFormats& formats);
// The items chosen in the Format dialogs, read back: the generation columns and the colour columns.
void ReadSourceFileFormats(const CGeneralDialogPage4& page, int* generationChosen, int count, int& rgbChosen);
