#pragma once
// The document's location-master exports: "locationMaster.csv" (command 33770: the header, then
// the CSV rows) and "locationMaster.txt" (command 33691: the plain list). The rows come from the
// elements of a class that registers a writer here (the stock pallet managers), in model order.
#include "fw/String.h"
#include "fw/Types.h"

class CCommandTable;
class CGLElement;
class CKorvexDoc;

enum : UINT { ID_LOCATION_MASTER_LIST = 33691, ID_LOCATION_MASTER_CSV = 33770 };

constexpr const char* kLocationMasterHeader =
    "SOK_COD,LOC_COD,DVC_MEI,ARA_MEI,LOC_SBT,PKGSYO_FLG,HOJSYO_FLG,SWKSYO_FLG,KROSYO_FLG,NYKSYO_FLG,TRK_DAT,KSN_DAT";

// Appends the element's lines (each ended by "\n"): format 0 the plain list, 1 the CSV rows.
using LocationMasterWriter = void (*)(CGLElement* element, CString& text, int format);

// Registered at start-up by the class that writes the rows (one statement at namespace scope).
class LocationMasterWriterRegistration {
public:
    LocationMasterWriterRegistration(const char* className, LocationMasterWriter writer);
};

// The export's text: format 1 the header line and the CSV rows, format 0 the plain lines.
CString BuildLocationMaster(CKorvexDoc& doc, int format);
// Asks for the file in the save dialog and writes the text (SaveExportText).
void ExportLocationMaster(CKorvexDoc& doc, int format);
// The two commands in the document's command table.
void AddLocationMasterCommands(CKorvexDoc& doc, CCommandTable& table);
