// The shipping controller's record, defaults, parameters, sheet, menu and drawing.
#include <GL/gl.h>

#include <filesystem>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/LoadSupport.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "fw/Path.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "wms/GLShippingController.h"

namespace {

// Each symbolic name here is the one EditProperties passes along with the same id, so a renamed or
// renumbered entry has to change in both places. Entries 12094 to 12096 have no name and are
// loaded by number alone, for the range messages in ApplyProperties.
const StringTableEntry kShippingStrings[] = {
    {11670, "IDS_SHIPPING_TIME_INTERVAL", "出库间隔"},
    {11671, "IDS_SHIPPING_GENERATION_FORMAT", "<设备名>"},
    {11672, "IDS_BANKBAYLEVEL_FITEM", "<排>,<列>,<层>"},
    {11673, "IDS_SHIPPING_GENERATION_TIME_FITEM", "<出库生成间隔>"},
    {11674, "IDS_EXIT_LOCATION_FITEM", "<出库口>"},
    {11675, "IDS_SHIPPING_GENERATION_FILE", "出库信息文件"},
    {12094, nullptr, "随机出库间隔最小值，请设置0以上的值。"},
    {12095, nullptr, "随机出库间隔最大值，请设置0以上的值。"},
    {12096, nullptr, "敬请设定为随机出库最小值＜随机出库最大值"},
    {12286, "IDS_LEAVINGYARD_NUMBER", "出库个数"},
};
// An object at namespace scope, so the table is handed over during static initialisation. The
// division yields the row count, ten at present, and follows the table when rows are added.
const StringTableRegistrar kShippingStringsRegistrar(kShippingStrings,
                                                     sizeof(kShippingStrings) / sizeof(kShippingStrings[0]));

constexpr int kPopup = 35;
constexpr int kTimeUnit = 3;
// Index of the generation file's row in the page arrays. EditProperties fills that row and
// ApplyProperties reads it back, so both have to use the same value.
constexpr int kGenerationRow = 5;

// Every path the text names, made whole, for comparing two names of one file.
CString FullPath(const CString& name) {
    std::error_code ignored;
    // weakly_canonical also accepts a path whose last parts do not exist, so a file that has not
    // been written yet can still be compared.
    return CString(std::filesystem::weakly_canonical(fw::ResolvePath(name).str(), ignored).string().c_str());
}

} // namespace

// ---- Record --------------------------------------------------------------------------------------

void CGLShippingController::Serialize(CArchive& ar) {
    // Files of the old layout hold nothing of the controller.
    if (!UsesCurrentRecordLayout(ar)) return;
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // The version goes first because the reading branch decides by it which fields follow.
        // Flags and counters are widened to int32_t, which fixes their size in the record. A field
        // added later needs a higher kFormatVersion and a matching version test below, in the same
        // position.
        ar << int32_t(kFormatVersion) << m_fSinceLastJob << m_fInterval << m_fUserValue2 << int32_t(m_bEndTime)
           << m_fEndTime << int32_t(m_bStartTime) << m_fStartTime << m_fReserved << int32_t(m_bUseFile);
        // The last argument gives the direction: false when storing, true when reading.
        RecordPath(ar, m_strGenerationFile, false);
        for (int column : m_bColumns) ar << int32_t(column);
        ar << int32_t(m_bRecordPending) << m_fReserved2[0] << m_fReserved2[1] << int32_t(m_nRecordBank)
           << int32_t(m_nRecordBay) << int32_t(m_nRecordLevel) << m_strRecordDevice << m_strRecordBarcode
           << m_strRecordExit << m_fRecordTime << m_strRecordDestination << int32_t(m_nLinesConsumed)
           << int32_t(m_nNextCrane) << int32_t(m_nLoadsPerJob) << int32_t(m_nCountLimit) << int32_t(m_nIntervalMode)
           << m_fRandomMax << m_fRandomMin << m_fCurrentInterval << int32_t(m_nGeneratedCount) << m_fStockRecheck
           << int32_t(m_nReserved);
        m_roundRobin.Serialize(ar);
        return;
    }
    // The integers are read into int32_t locals, matching the stored width, and then assigned to
    // the members.
    int32_t version = 0, endOn = 0, startOn = 0, useFile = 0;
    ar >> version >> m_fSinceLastJob >> m_fInterval >> m_fUserValue2 >> endOn >> m_fEndTime >> startOn >> m_fStartTime >>
        m_fReserved >> useFile;
    m_bEndTime = endOn, m_bStartTime = startOn, m_bUseFile = useFile;
    // Records before version 8 hold the file name as a plain string, which is taken over as it
    // stands.
    if (version >= 8)
        RecordPath(ar, m_strGenerationFile, true);
    else
        ar >> m_strGenerationFile;
    for (int& column : m_bColumns) {
        int32_t on = 0;
        ar >> on;
        column = on;
    }
    int32_t pending = 0, bank = 0, bay = 0, level = 0, lines = 0, next = 0;
    ar >> pending >> m_fReserved2[0] >> m_fReserved2[1] >> bank >> bay >> level >> m_strRecordDevice >>
        m_strRecordBarcode >> m_strRecordExit >> m_fRecordTime >> m_strRecordDestination >> lines >> next;
    m_bRecordPending = pending, m_nRecordBank = bank, m_nRecordBay = bay, m_nRecordLevel = level;
    m_nLinesConsumed = lines, m_nNextCrane = next;
    // From here on each test admits the fields that a later version added, in stored order. A
    // version 4 record, for example, passes the first two tests and ends after the generated
    // count; m_fStockRecheck, m_nReserved and m_roundRobin then keep the values the object already
    // had.
    if (version > 2) {
        int32_t loads = 0;
        ar >> loads;
        m_nLoadsPerJob = loads;
    }
    if (version > 3) {
        int32_t limit = 0, mode = 0, generated = 0;
        ar >> limit >> mode >> m_fRandomMax >> m_fRandomMin >> m_fCurrentInterval >> generated;
        m_nCountLimit = limit, m_nIntervalMode = mode, m_nGeneratedCount = generated;
    }
    if (version > 4) ar >> m_fStockRecheck;
    if (version > 5) {
        int32_t reserved = 0;
        ar >> reserved;
        m_nReserved = reserved;
    }
    if (version > 6) m_roundRobin.Serialize(ar);
    // The document pointer is replaced only when the archive yields one; otherwise the present one
    // stays.
    if (CKorvexDoc* doc = RecordDocument(ar)) m_pDocument = doc;
    // The generation file is opened again where the run left it, at the next read.
    m_bFileOpen = 0;
}

// ---- Defaults and parameters ---------------------------------------------------------------------

float CGLShippingController::ParseFloat(const char* text) { return float(ParseProfileNumber(text)); }

CString CGLShippingController::FormatFloat(float value) { return FormatProfileFloat(value); }

// Both callbacks end in SyncDefaultKeys, so reading and writing share one list of keys and cannot
// drift apart.
void CGLShippingController::LoadOrSaveDefaults(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { WriteDefaults(kIniSection, path); },
        [this](const CString& path) { ReadDefaults(kIniSection, path); });
}

void CGLShippingController::SyncDefaultKeys(const ProfileTarget& t) {
    using C = CGLShippingController;
    // Interval is the one key treated differently by direction: it is written through the
    // truncating helper but read as an ordinary float.
    if (t.write)
        ProfileSyncTruncatedFloat(t, "Interval", this, &C::GetInterval, &C::SetInterval);
    else
        ProfileSyncFloat(t, "Interval", this, &C::GetInterval, &C::SetInterval);
    // The scale has no member of its own. It lives in m_fUserValue2, which the sheet edits under
    // IDS_SCALE and Draw multiplies into its measures.
    ProfileSyncFloat(t, "Scale", this, &CGLElement::GetUserValue2, &CGLElement::SetUserValue2);
    ProfileSyncColor1(t, this);
}

void CGLShippingController::WriteDefaults(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLShippingController::ReadDefaults(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

void CGLShippingController::BuildParameterList(CPtrList* list) {
    using C = CGLShippingController;
    CGLElement::BuildParameterList(list);
    // Draw sets colour 2 to a fixed red on each pass, so a value entered for it would not last.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    AddFloatParameter(list, "GenerationStartTime", &C::GetGenerationStartTime, &C::SetGenerationStartTime);
    AddFloatParameter(list, "GenerationEndTime", &C::GetGenerationEndTime, &C::SetGenerationEndTime);
    AddStringParameter(list, "GenerationFileName", &C::GetGenerationFileName, &C::SetGenerationFileName);
}

void CGLShippingController::BuildGroupedParameterList(CPtrList* list) {
    using C = CGLShippingController;
    AddCommonParameters(list);
    // Entries are found by their key text, so "Dimention" has to keep this spelling. The common
    // group is taken out first and a new one with the same key is inserted below, holding only the
    // scale.
    for (const char* name : {"Dimention", "Speed", "BarCode", "Form", "Color2", "Color3"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddScaleParameter(dimension, "Scale", &CGLElement::GetUserValue2, &CGLElement::SetUserValue2);
    AddTimeParameter(list, "Interval", &C::GetInterval, &C::SetInterval);
}

// ---- Menu, link mode and creation ----------------------------------------------------------------

void CGLShippingController::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

BOOL CGLShippingController::OpenView() {
    RunViewCommand(m_pDocument, kConnectDeviceCommand);
    return FALSE;
}

CGLElement* CGLShippingController::CreateInstance() {
    UiMessageBox("CGLShippingController::Create() not implemented!");
    return nullptr;
}

// ---- Sheet ---------------------------------------------------------------------------------------

int CGLShippingController::EditProperties() {
    return OpenElementSheet(this, "Shipping Controller Parameters", "Shipping Controller", [this](CParameterSheetBuilder& b) {
        b.SetParameter5(11670, "IDS_SHIPPING_TIME_INTERVAL", &m_fInterval, kTimeUnit);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetDimension1(11539, "IDS_SCALE", &m_fUserValue2, 0, 0);
        b.SetParameter1(12286, "IDS_LEAVINGYARD_NUMBER", &m_nLoadsPerJob);
        b.SetCheckParameter1(11642, "IDS_GEN_START_TIME", &m_bStartTime, &m_fStartTime, kTimeUnit);
        b.SetCheckParameter2(11643, "IDS_GEN_END_TIME", &m_bEndTime, &m_fEndTime, kTimeUnit);
        b.SetCheckText5(11675, "IDS_SHIPPING_GENERATION_FILE", &m_bUseFile, &m_strGenerationFile);
        // The file's line format: the device name, then the columns that can be switched.
        CGeneralDialogPage4& page = m_pPropertySheet->m_parameterPage;
        // The page is reached through m_pPropertySheet, so OpenElementSheet has to set that
        // pointer before it runs this callback.
        page.m_strRefCaption[kGenerationRow] = LoadSheetText(11651, "IDS_REFERENCE");
        page.m_strFormatBase[kGenerationRow] = LoadSheetText(11671, "IDS_SHIPPING_GENERATION_FORMAT");
        struct Item {
            UINT id;
            const char* name;
            int column;
        };
        // The display order differs from the order of m_bColumns: the first item shown switches
        // column 1 and the third switches column 0. ApplyProperties repeats this mapping in
        // kColumnOfItem, and the two must list the columns in the same order.
        static const Item kItems[] = {{11672, "IDS_BANKBAYLEVEL_FITEM", 1},
                                      {11660, "IDS_BARCODE_FITEM", 2},
                                      {11673, "IDS_SHIPPING_GENERATION_TIME_FITEM", 0},
                                      {11674, "IDS_EXIT_LOCATION_FITEM", 3},
                                      {11659, "IDS_DESTINATION_FITEM", 4}};
        for (int i = 0; i < 5; ++i) {
            page.m_bFormatItemAvailable[kGenerationRow][i] = 1;
            page.m_bFormatItemChosen[kGenerationRow][i] = m_bColumns[kItems[i].column];
            page.m_strFormatItemName[kGenerationRow][i] = LoadSheetText(kItems[i].id, kItems[i].name);
        }
        // Keeps the name as it was when the sheet opened, so ApplyProperties can tell whether the
        // user chose another file.
        m_strSheetFile = m_strGenerationFile;
    });
}

int CGLShippingController::ApplyProperties() {
    CGLElement::ApplyProperties();
    // Without a sheet there are no ticks to take over, and the columns stay as they are.
    if (m_pPropertySheet) {
        const CGeneralDialogPage4& page = m_pPropertySheet->m_parameterPage;
        // Inverse of the mapping in EditProperties: a tick on item 2 goes to m_bColumns[0].
        static const int kColumnOfItem[] = {1, 2, 0, 3, 4};
        for (int i = 0; i < 5; ++i) m_bColumns[kColumnOfItem[i]] = page.m_bFormatItemChosen[kGenerationRow][i];
    }
    ReportReversedTimeWindow(m_bStartTime, m_bEndTime, m_fStartTime, m_fEndTime);
    // Another file starts from its first line.
    const CString oldFile = m_pPropertySheet ? m_strSheetFile : m_strGenerationFile;
    if (m_bUseFile) {
        // The plain comparison comes first and spares the path work when the text is unchanged.
        // Another spelling of the same file, such as "a/../jobs.csv" for "jobs.csv", keeps the
        // file open and the line count intact. Without a sheet, oldFile equals the current name,
        // so this branch is not taken.
        if (m_strGenerationFile != oldFile && m_bFileOpen && FullPath(m_strGenerationFile) != FullPath(oldFile)) {
            CloseGenerationFile();
            m_nLinesConsumed = 0;
        }
    } else if (m_bFileOpen) {
        // Switching the file off also forgets the position, so switching it on again begins at the
        // first line.
        CloseGenerationFile();
        m_nLinesConsumed = 0;
    }
    // A second apply from the same open sheet then compares with the name just accepted, not with
    // the one from when the sheet opened.
    m_strSheetFile = m_strGenerationFile;
    // Overwritten on each apply, whatever the mode, so an interval worked out under the former
    // settings does not survive.
    m_fCurrentInterval = -1.0f;
    if (m_nIntervalMode == 1) {
        if (m_fRandomMin < 0.0f) UiMessageBox(LoadUiString(12094));
        if (m_fRandomMax < 0.0f) UiMessageBox(LoadUiString(12095));
        // Written as a negated "greater than" so that equal limits are reported too: 5 and 5 bring
        // up the message, 5 and 6 do not.
        if (!(m_fRandomMax > m_fRandomMin)) UiMessageBox(LoadUiString(12096));
    }
    return 1;
}

// ---- Drawing -------------------------------------------------------------------------------------

void CGLShippingController::Draw(DrawingView* view, int showAll, int solid) {
    if (!m_bVisible && !showAll) return;
    // A scale of 1 gives h = 0.4 and w = 0.8; the measures below derive from these two, apart from
    // the arrow head.
    const double s = m_fUserValue2, h = 0.4 * s, w = 0.8 * s;
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        glTranslated(0.0, 0.1 * h, 0.0);
        // The arrow over the pallets, in red.
        m_fColor2R = 0.7f, m_fColor2G = 0.0f, m_fColor2B = 0.0f;
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        // Comes after SetGLColor, so that the selection colour can replace the normal one. The
        // pallets below follow the same order.
        ApplySelectionColor();
        glPushMatrix();
        glTranslated(w / 2, 1.4 * h, w / 2);
        // The quarter turn about the y axis carries local +x to -z, so the arrow drawn along x
        // points towards -z, centred over the pallets.
        glRotated(90.0, 0.0, 1.0, 0.0);
        // The lighting state is remembered and restored, so whatever is drawn next finds it
        // unchanged. OpenGL does not allow these calls between glBegin and glEnd.
        const GLboolean lit = glIsEnabled(GL_LIGHTING);
        glDisable(GL_LIGHTING);
        glBegin(GL_LINES);
        glVertex3d(-w / 3, 0.0, 0.0), glVertex3d(w / 3, 0.0, 0.0);
        // The head strokes reach back a fixed 0.1 and do not grow with the scale.
        glVertex3d(w / 3, 0.0, 0.0), glVertex3d(w / 3 - 0.1, 0.0, 0.1);
        glVertex3d(w / 3, 0.0, 0.0), glVertex3d(w / 3 - 0.1, 0.0, -0.1);
        glEnd();
        if (lit) glEnable(GL_LIGHTING);
        glPopMatrix();
        // Four stacked pallets: two runners and a deck each.
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        constexpr double kStep = 0.2857142857142857;
        // With h = 0.4 the pallets start at about 0, 0.114, 0.249 and 0.383, which leaves the
        // arrow at 1.4 * h = 0.56 clear above the top deck.
        const double heights[4] = {0.0, kStep * h, 2 * kStep * h + 0.05 * h, 3 * kStep * h + 0.1 * h};
        for (double y : heights) {
            for (double x : {0.1 * w, 0.9 * w}) {
                glPushMatrix();
                glTranslated(x, y, 0.0);
                DrawCornerBox(w / 30, 0.05 * h, w, solid);
                glPopMatrix();
            }
            glPushMatrix();
            // The lift equals the runner height, so the deck rests on the two runners.
            glTranslated(0.0, y + 0.05 * h, 0.0);
            DrawCornerBox(w, 0.02 * h, w, solid);
            glPopMatrix();
        }
    }
    // Stands outside the if, so the prologue has to leave its matrix pushed even when it returns
    // false.
    glPopMatrix();
}
