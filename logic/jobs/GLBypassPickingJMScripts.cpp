// The picking manager's generated instruction lists (one text line per instruction, written into
// job file 1's command list and compiled like a job file), and the @@PickingList text.
#include <cstdlib>
#include <cstring>
#include <utility>

#include "core/doc/KorvexDoc.h"
#include "logic/jobs/GLBypassPickingJM.h"
#include "logic/jobs/JobInfo.h"

namespace {

// A field missing from a short row becomes empty text, which atof and atoi turn into 0, so a
// missing time adds nothing.
CString Field(const CStringArray& row, int column) { return column < row.GetSize() ? row[column] : CString(); }

// The stock device of a row ("STOCK" and the location code's first two characters) and the
// location inside it (the code's last eight characters).
CString StockOf(const CStringArray& row) { return "STOCK" + Field(row, 3).Left(2); }
// For "01-02-03-04" the stock device is "STOCK01" and the location "02-03-04"; the separator
// between them is dropped. A code of eight characters or fewer is used whole.
CString LocationOf(const CStringArray& row) {
    const CString code = Field(row, 3);
    return code.GetLength() > 8 ? code.Right(8) : code;
}
float PickTimeOf(const CStringArray& row) { return static_cast<float>(std::atof(Field(row, 6).c_str())); }

const char* const kPickStartLine = "SET_LOG_AT_START_AND_ARRIVED,3,PICKUP_TO_STOCK,4,PICKUP_PRODUCT";
const char* const kRequestNextJobLine = "REQUEST_NEXT_JOB , @@ThisDeviceName";
// Differs from the line above only in the space before the comma. Container scripts end with that
// one, collective scripts with this one.
const char* const kRequestNextJobLineTight = "REQUEST_NEXT_JOB, @@ThisDeviceName";

// The distinct values of column 4 in the order of their first appearance.
CStringList GroupKeys(const CGLBypassPickingJM::PickRows& rows) {
    CStringList keys{10};
    for (const CStringArray* row : rows) {
        // Rows without a column 4 share the empty key and so form one group instead of being lost.
        const CString key = Field(*row, 4);
        if (!keys.Find(key)) keys.AddTail(key);
    }
    return keys;
}

} // namespace

// ---- Row helpers ---------------------------------------------------------------------------------------

double CGLBypassPickingJM::SumColumn(const PickRows& rows, int column, const CString& key) {
    double sum = 0.0;
    for (const CStringArray* row : rows) {
        // Column 0 is sure to exist after this test, because a row longer than column has at least
        // one field.
        if (row->GetSize() <= column) continue;
        // With column values 2.0 and 1.5 under K1 and 4.0 under K2, the key K1 gives 3.5 and "*"
        // gives 7.5.
        if (key == "*" || (*row)[0] == key) sum += std::atof((*row)[column].c_str());
    }
    return sum;
}

void CGLBypassPickingJM::SelectRowsByColumn(const PickRows& rows, int column, const CString& value, PickRows& out) {
    // A row too short for the column matches an empty value, which agrees with GroupKeys: the two
    // together place each row in exactly one group.
    for (const CStringArray* row : rows)
        if (Field(*row, column) == value) out.push_back(row);
}

// Rows with equal codes may change their order: B1, B2, A with equal B codes ends as A, B2, B1.
// Codes compare as text, so "10" comes before "9". The cost grows with the square of the row
// count.
void CGLBypassPickingJM::SortRowsByLocation(PickRows& rows) {
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = i + 1; j < rows.size(); ++j)
            if (std::strcmp(Field(*rows[i], 3).c_str(), Field(*rows[j], 3).c_str()) > 0) std::swap(rows[i], rows[j]);
}

// The text is appended to, so calls for several groups build one list. With a field count of 4 the
// row "K1,3" becomes "*K1:3:::". A row longer than the count is written whole.
void CGLBypassPickingJM::AppendRowsAsColonText(CString& text, const PickRows& rows, int fieldCount) {
    for (const CStringArray* row : rows) {
        text += "*";
        for (int c = 0; c < row->GetSize(); ++c) text += (*row)[c] + ":";
        for (int c = row->GetSize(); c < fieldCount; ++c) text += ":";
    }
}

CString CGLBypassPickingJM::FormatPickingList(const PickRows& rows) {
    CString text;
    const CStringList groups = GroupKeys(rows);
    for (POSITION pos = groups.GetHeadPosition(); pos;) {
        PickRows group;
        SelectRowsByColumn(rows, 4, groups.GetNext(pos), group);
        // Sorting inside the group leaves the groups themselves in the order of their first rows.
        if (m_bSortByLocation) SortRowsByLocation(group);
        AppendRowsAsColonText(text, group, kPickingListFields);
    }
    return text;
}

CString CGLBypassPickingJM::GetPickingListText(CString key) {
    PickRows rows;
    // The result is also empty when the key exists but none of its rows lies in the working area.
    if (!GetRowsForKey(rows, key)) return CString();
    return FormatPickingList(rows);
}

void CGLBypassPickingJM::FillPickingList(const CString& key) {
    m_strPickingList.Empty();
    if (m_pCurrentJob) m_strPickingList = GetPickingListText(key);
    // The word stands for an empty list, so the job file always finds some text; StartCombinedJob
    // uses the same word.
    if (m_strPickingList.IsEmpty()) m_strPickingList = "NULL";
}

// ---- Container script ------------------------------------------------------------------------------------

void CGLBypassPickingJM::AppendPickLines(const PickRows& rows, bool labeling) {
    const char* format = labeling ? "PICKUP_LOCATION_WITH_LABELING,%s,%s,%d,@@Null,%f, @@Null, @@Null"
                                  : "PICKUP_LOCATION_WITH_TIME_LOG,%s,%s,%d,@@Null,%f, @@Null, @@Null";
    for (const CStringArray* row : rows) {
        AddLine(kPickStartLine);
        // The quantity is fixed at 1, so each row makes one pick whatever its other fields say;
        // the cart script takes it from column 9 instead.
        AddLine(FormatString(format, StockOf(*row).c_str(), LocationOf(*row).c_str(), 1, PickTimeOf(*row)));
    }
}

void CGLBypassPickingJM::BuildContainerScript(CGLElement* worker, const PickRows& rows, const CString& key) {
    const CString& type = m_strPickingType;
    // Types "D5" and "D6" are served by BuildCollectiveScript. On this return the command list
    // stays as the caller cleared it, without even the closing request line.
    if (rows.empty() || !(type == "D4" || type == "D7" || type == "D8" || type == "D9")) return;
    // The rows all belong to one container, so "*" takes them all: a is the total of column 5,
    // spent before picking, and b the total of column 7, spent after it.
    const double a = SumColumn(rows, 5, "*");
    const double b = SumColumn(rows, 7, "*");
    // Without a worker its own times count as 0 and only the times from the rows remain.
    const float p = worker ? worker->GetPickTime() : 0.0f;
    const float d = worker ? worker->GetDeliverTime() : 0.0f;
    const char* k = key.c_str();
    // The groups in the order of their first row; each group's rows by location when asked.
    auto forEachGroup = [&](auto&& body) {
        const CStringList groups = GroupKeys(rows);
        for (POSITION pos = groups.GetHeadPosition(); pos;) {
            PickRows group;
            SelectRowsByColumn(rows, 4, groups.GetNext(pos), group);
            if (m_bSortByLocation) SortRowsByLocation(group);
            body(group);
        }
    };
    auto allPicks = [&](bool labeling) { forEachGroup([&](const PickRows& group) { AppendPickLines(group, labeling); }); };
    auto takeBackWait = [&](const char* what) { AddLine(FormatString("WAIT,%f,%s,%s", b, "6", what)); };
    auto loadByBarcode = [&] {
        AddLine(FormatString("LOAD_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,@@BarCode,@@Null,%f,@@Null,@@Null", a));
    };

    if (type == "D4") {
        AddLine("SET_LOG_AT_STARTPOINT,1,GOTO_ORICON");
        AddLine("GOTO_AND_TURN,@@JobRequestDeviceName, @@Null");
        // The worker's pick time is added to the rows' total: with 2.0 and column 5 values of 1.0
        // and 0.5 the wait is 3.5.
        AddLine(FormatString("WAIT,%f, 2, GET_ORICON_ID, %s", p + a, k));
        // Each group is delivered to the requesting device before the next is picked, so a
        // container with two groups gets two deliveries.
        forEachGroup([&](const PickRows& group) {
            AppendPickLines(group, false);
            AddLine("SET_LOG_AT_STARTPOINT,5,DELIVER_TO_CONVEYER");
            AddLine(FormatString("DELIVER_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,%s,@@Null,0.0, @@Null, @@Null", k));
        });
        AddLine("SET_LOG_AT_STARTPOINT,6,PICKUP_ORICON");
        AddLine(FormatString("PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,%s,@@Null,%f,@@Null,@@Null", k, b));
        AddLine("SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_ORICON");
        // A container whose branch code has no "1" left goes to target 2, any other to target 1.
        for (const char* line : {"IF", "IS_BUNKI_END", "THEN",
                                 "DELIVER_WITH_TIME_LOG,@@TargetDeviceName2,@@Null,0.0,8-2,DELIVER_ORICON", "ELSE",
                                 "DELIVER_WITH_TIME_LOG,@@TargetDeviceName1,@@Null,0.0,8-2,DELIVER_ORICON", "ENDIF"})
            AddLine(line);
    } else if (type == "D7") {
        AddLine("SET_LOG_AT_START_AND_ARRIVED,1,GOTO_ORICON,2,GET_ORICON_ID");
        // The total of column 5 is the loading time here; unlike in "D4" and "D8", the worker's
        // pick time is not added.
        loadByBarcode();
        allPicks(false);
        takeBackWait(" PIKUP_ORICON");
        AddLine("DELIVER_EMPTY_LOCATION,@@TargetDeviceName1,00-00-00");
    } else if (type == "D8") {
        // No instruction fetches a container here, since "D8" requests come from the picking data
        // file without a load. The script starts with the wait alone.
        AddLine(FormatString("WAIT,%f, 2, GET_ORICON_ID, %s", p + a, k));
        allPicks(false);
        takeBackWait("PIKUP_ORICON");
        AddLine("DELIVER_AND_LOAD_CONTENTS_OF_PALLET,@@TargetDeviceName1,00-00-00-00");
    } else {
        AddLine("SET_LOG_AT_START_AND_ARRIVED,1,LOAD_FROM_CONVEYER,2,GET_ID");
        loadByBarcode();
        // This is the one type whose picks use the labeling instruction.
        allPicks(true);
        takeBackWait("PIKUP_ORICON");
        AddLine("SET_LOG_AT_START_AND_ARRIVED,7,UNLOAD,8-1,UNLOAD");
        // The unloading takes the worker's deliver time; the other container scripts do not use
        // it.
        AddLine(FormatString("UNLOAD_SP_WITH_TIME_LOG,@@TargetDeviceName1,@@Null,%f,8-2,UNLOAD", d));
    }
    AddLine(kRequestNextJobLine);
}

// ---- Collective scripts ------------------------------------------------------------------------------------

void CGLBypassPickingJM::BuildCollectiveScript(CGLElement* worker, const PickRows& rows, const CStringList& keys,
                                               CJobInfo* request) {
    // With no rows no line is written, not even for the keys that were collected.
    if (rows.empty()) return;
    const float p = worker ? worker->GetPickTime() : 0.0f;
    const float d = worker ? worker->GetDeliverTime() : 0.0f;
    const char* pickFormat = "PICKUP_LOCATION_WITH_TIME_LOG,%s,%s,%d,%s,%f, @@Null, @@Null";
    if (m_strPickingType == "D5") {
        // Fetch every container, pick into each, then deliver them one by one.
        for (POSITION pos = keys.GetHeadPosition(); pos;) {
            const CString k = keys.GetNext(pos);
            AddLine("SET_LOG_AT_STARTPOINT,1,GOTO_ORICON");
            // Each container gets its own column 5 total plus the worker's pick time. A key whose
            // rows all lie outside the working area is still fetched, with the pick time alone,
            // and delivered at the end.
            AddLine(FormatString("PICKUP_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,%s,@@Null,%f,2,GET_ORICON_ID",
                                 k.c_str(), SumColumn(rows, 5, k) + p));
        }
        for (const CStringArray* row : rows) {
            AddLine(kPickStartLine);
            // Column 0 goes into the line as the container key, because several containers are
            // being filled at once and the rows may be sorted across them.
            AddLine(FormatString(pickFormat, StockOf(*row).c_str(), LocationOf(*row).c_str(), 1, Field(*row, 0).c_str(),
                                 PickTimeOf(*row)));
        }
        float wait = 0.0f;
        // The column 7 times of all containers are added into one wait, so it is spent once,
        // before the first delivery.
        for (POSITION pos = keys.GetHeadPosition(); pos;) wait += static_cast<float>(SumColumn(rows, 7, keys.GetNext(pos)));
        AddLine(FormatString("WAIT,%f,%s,%s", wait, "6", "PIKUP_ORICON"));
        for (POSITION pos = keys.GetHeadPosition(); pos;) {
            const CString k = keys.GetNext(pos);
            AddLine("SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_ORICON");
            AddLine(FormatString("DELIVER_CONTENTS_BY_BARCODE_WITH_TIME_LOG,@@TargetDeviceName1,@@TargetDeviceName2,%s,0.0,"
                                 "8-2,DELIVER_ORICON",
                                 k.c_str()));
        }
        AddLine(kRequestNextJobLineTight);
        return;
    }
    // The cart script: load the cart, pick the quantities sideways, wait, unload the cart.
    CString cart;
    // The cart is identified by the barcode of the request's load. If there is no document, no
    // load name or no such element, the barcode field in the load line stays empty.
    if (request && m_pDocument && !request->m_strTrueRequestDeviceName.IsEmpty())
        if (CGLElement* load = m_pDocument->FindElementByName(request->m_strTrueRequestDeviceName))
            cart = load->GetBarcode();
    float loadTime = 0.0f, waitTime = 0.0f;
    for (const CStringArray* row : rows) {
        // Both totals run over all rows of the cart, whichever container they belong to.
        loadTime += static_cast<float>(std::atof(Field(*row, 5).c_str()));
        waitTime += static_cast<float>(std::atof(Field(*row, 7).c_str()));
    }
    AddLine("SET_LOG_AT_START_AND_ARRIVED,1,GOTO_CART,2,GET_CART_ID");
    AddLine(FormatString("LOAD_BY_BARCODE_WITH_TIME_LOG,@@JobRequestDeviceName,%s,@@Null,%f,@@Null,@@Null", cart.c_str(),
                         loadTime));
    for (const CStringArray* row : rows) {
        AddLine(kPickStartLine);
        AddLine("SET_SIDEWAYS");
        // Column 9 is the quantity, so a row with "12" there is one instruction for 12 pieces,
        // placed in the container named by column 0. A row without that column gives 0.
        AddLine(FormatString(pickFormat, StockOf(*row).c_str(), LocationOf(*row).c_str(), std::atoi(Field(*row, 9).c_str()),
                             Field(*row, 0).c_str(), PickTimeOf(*row)));
    }
    AddLine(FormatString("WAIT,%f,%s,%s", waitTime, "6", "PIKUP_ORICON"));
    AddLine("SET_LOG_AT_START_AND_ARRIVED,7,DELIVER_TO_CONVEYER,8-1,DELIVER_CART");
    // The worker's deliver time is used for the cart as a whole, not per container; its pick time
    // has no part in this script.
    AddLine(FormatString("UNLOAD_SP_WITH_TIME_LOG,@@TargetDeviceName1,@@Null,%f,8-2,DELIVER_CART", d));
    AddLine(kRequestNextJobLineTight);
}
