// The work recorder's creation, defaults, model-file record, drawing, context menu and property
// sheet.
#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "devices/general/GLWorkRecorder.h"
#include "devices/general/GeneralDeviceCommon.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

// The rows come from the included table file. The registrar below takes their count from the
// array's size, so a row added there needs no change here.
const StringTableEntry kSheetStrings[] = {
#include "devices/general/WorkRecorderSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kLengthUnit = 1 };

} // namespace

// Puts a new recorder into its starting state. The built-in size, colours and file names are set
// first and the stored defaults are read over them afterwards; in the reverse order the built-in
// values would overwrite what was read.
int CGLWorkRecorder::Init() {
    m_nMode = MODE_STOPPED;
    m_nEventCounter = 0;
    m_pPendingLoad = nullptr;
    SetDimensions(0.9f, 0.6f, 0.2f);
    m_fColor1R = 0.3f, m_fColor1G = 0.7f, m_fColor1B = 0.3f;
    m_fColor2R = 0.4f, m_fColor2G = 0.4f, m_fColor2B = 0.7f;
    m_fColor3R = 0.1f, m_fColor3G = 0.1f, m_fColor3B = 0.1f;
    SetDefaultFileNames();
    // FALSE means read. With Ctrl held the stored defaults are passed over and the built-in values
    // above remain.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(FALSE);
    return 0;
}

// The default names are taken only while the base name is empty, so a name already set or read
// from a model file survives joining a document.
void CGLWorkRecorder::SetDocument(CKorvexDoc* document) {
    CGLElement::SetDocument(document);
    if (document && m_strBaseName.IsEmpty()) SetDefaultFileNames();
}

CGLElement* CGLWorkRecorder::CreateInstance() {
    auto* recorder = new CGLWorkRecorder;
    NameNewInstance(recorder, "CGLWorkRecorder", kNamePrefix);
    return recorder;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLWorkRecorder::Serialize(CArchive& ar) {
    // Reading replaces the file names and the mode, so a running recording or replay is ended
    // first, while its own names and files still belong together.
    if (ar.IsLoading() && m_nMode != MODE_STOPPED) SetMode(MODE_STOPPED);
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nArchiveVersion = 1;
        // The read below must take the same fields in the same order. The mode in force is stored
        // as it is, so a model saved while recording asks for recording again when it is loaded.
        ar << int32_t(m_nArchiveVersion) << int32_t(m_nMode) << m_strReplayDataFile << m_strPlaybackFile
           << m_strBaseName;
        return;
    }
    int32_t version = 0, mode = 0;
    ar >> version >> mode >> m_strReplayDataFile >> m_strPlaybackFile >> m_strBaseName;
    // The mode read is only noted here, because its files are not open yet; m_nMode changes when
    // SetMode enters it. A number other than 1 or 2 counts as stopped: 2 is kept, 7 becomes 0.
    m_nModeToEnter = mode == MODE_RECORDING || mode == MODE_REPLAYING ? int(mode) : MODE_STOPPED;
    if (m_nModeToEnter == MODE_STOPPED) return;
    // The mode is taken up again once the whole model is read.
    if (m_pDocument) m_pDocument->AddPostLoadFixup(this);
    else OnModelLoaded();
}

// The request is cleared before SetMode runs, so a second call finds MODE_STOPPED and does
// nothing.
void CGLWorkRecorder::OnModelLoaded() {
    const int mode = m_nModeToEnter;
    m_nModeToEnter = MODE_STOPPED;
    if (mode != MODE_STOPPED) SetMode(mode);
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLWorkRecorder::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // These rows can only be taken out after AddCommonParameters has put them in.
    for (const char* name : {"Speed", "BarCode", "Form"}) RemoveParameter(list, name);
}

void CGLWorkRecorder::SyncDefaultParameters(int write) {
    SyncDefaultSectionThrough(this, write, kIniSection, &CGLWorkRecorder::WriteDefaultParameters,
                              &CGLWorkRecorder::ReadDefaultParameters);
}

// One key list serves both directions: the flag in the target, true from WriteDefaultParameters
// and false from ReadDefaultParameters, decides whether a value is stored or fetched. A key added
// here is therefore both written and read.
void CGLWorkRecorder::SyncDefaultKeys(const ProfileTarget& t) {
    SyncSizeAndColourDefaults(this, t, true);
    ProfileSyncColor3(t, this);
}

void CGLWorkRecorder::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLWorkRecorder::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing and menu ----------------------------------------------------------------------------

void CGLWorkRecorder::Draw(DrawingView* view, int showAll, int solid) {
    // The matrix is popped at the end whatever this returns, so the placement has to be pushed
    // even when nothing is to be drawn.
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // In OpenGL's selection mode this name marks what is drawn next, so a hit can be traced
        // back to the element by its number.
        glLoadName(GLuint(GetElementNumber()));
        const float L = m_fLength, W = m_fWidth, H = m_fHeight;
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawFloorBox(L, H / 2.0f, W, solid);
        // A reel, and on it the hub that shows the mode: eight segments while recording, three
        // while replaying, none while stopped.
        const int hubSegments = m_nMode == MODE_RECORDING ? 8 : m_nMode == MODE_REPLAYING ? 3 : 0;
        // Draws one reel at the current origin and leaves the origin H/8 higher. The shift comes
        // before the early return for the stopped mode, so it is the same in every mode and the
        // callers can take it back with a fixed -H/8.
        auto drawReel = [&] {
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            ApplySelectionColor();
            DrawCylinder(0.1875 * double(L), double(H / 4.0f), 8, solid);
            glTranslatef(0.0f, H / 8.0f, 0.0f);
            if (hubSegments == 0) return;
            SetGLColor(m_fColor3R, m_fColor3G, m_fColor3B);
            ApplySelectionColor();
            DrawCylinder(0.09375 * double(L), 0.1875 * double(H), hubSegments, solid);
            SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
            ApplySelectionColor();
        };
        glTranslatef(-L / 4.0f, H / 2.0f, 0.0f);
        drawReel();
        // Starting at x = -L/4, half a length further on gives +L/4: with L = 0.9 the reels stand
        // at -0.225 and +0.225. The -H/8 undoes the rise left by the first reel.
        glTranslatef(L / 2.0f, -H / 8.0f, 0.0f);
        drawReel();
        // Back to the middle and down to the top of the body at H/2. The depth is 0.1875 L, the
        // size the reels are drawn with, less half of the strip's own width of 0.05 W.
        glTranslatef(-L / 4.0f, -H / 8.0f, 0.1875f * L - 0.025f * W);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawFloorBox(L / 2.0f, H / 4.0f, 0.05f * W, solid);
    }
    glPopMatrix();
}

void CGLWorkRecorder::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kWorkRecorderPopup);
}

// ---- Property sheet ------------------------------------------------------------------------------

int CGLWorkRecorder::EditProperties() {
    // Besides laying out the rows, this keeps the mode and names in force at opening, which
    // ApplyProperties needs to tell what the user changed.
    return OpenElementSheet(this, "Work recorder parameters", "Work Recorder", [this](CParameterSheetBuilder& b) {
        m_nSavedMode = m_nMode;
        m_strSavedPlaybackFile = m_strPlaybackFile;
        m_strSavedBaseName = m_strBaseName;
        // The row shows the base name with a placeholder time, which BaseNameOfRecordTarget cuts
        // off again: "LINE" is shown as "LINE_000000.dat" and comes back as "LINE", so an
        // untouched row does not count as a change.
        m_strRecordTargetFile = m_strBaseName + "_000000.dat";
        b.ShowSwitch();
        b.SetCommandFile1(344, "IDS_DEV_TIME_LOGOUT_FILE", &m_strRecordTargetFile, this);
        b.SetCommandFile2(345, "IDS_DEV_TIME_LOGOUT_FILE2", &m_strPlaybackFile, this);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, kLengthUnit, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, kLengthUnit, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, kLengthUnit, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetColor3(11588, "IDS_COLOR3");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        // The row is bound to m_nMode itself. After an edit m_nMode may thus name a mode whose
        // files are not open, until ApplyProperties puts this right. The three captions stand in
        // the order of the modes 0, 1 and 2.
        b.SetSelect1With3(&m_nMode, 346, "IDS_ACTION_MODE", 347, "IDS_IN_STOPPING", 348, "IDS_WORK_RECORD", 349,
                          "IDS_REPLAY_WORK");
    });
}

// Compares the rows with the values saved at opening and goes through SetMode only if the mode
// changed or a file name used by the running mode did. A new base name restarts a recording, a new
// playback file restarts a replay; otherwise the names just wait for the next start.
int CGLWorkRecorder::ApplyProperties() {
    // The builder has written the rows back; the mode row holds the mode chosen.
    const int chosen = m_nMode;
    bool restart = false;
    const CString base = BaseNameOfRecordTarget(m_strRecordTargetFile);
    if (base != m_strSavedBaseName) {
        m_strBaseName = base;
        if (m_nSavedMode == MODE_RECORDING) restart = true;
    }
    if (m_strPlaybackFile != m_strSavedPlaybackFile) {
        // The playback row names the time log, and the data file follows from it: "run1.dat" gives
        // "run1.wrk".
        m_strReplayDataFile = FileStem(m_strPlaybackFile) + ".wrk";
        if (m_nSavedMode == MODE_REPLAYING) restart = true;
    }
    if (chosen != m_nSavedMode || restart) {
        // SetMode closes the files of the mode it finds in m_nMode, so the mode really in force is
        // put back first. If a recording runs and replay is chosen, m_nMode goes from 2 back to 1,
        // and SetMode(2) then ends the recording before it opens the replay.
        m_nMode = m_nSavedMode;
        // If the files cannot be opened the recorder ends up stopped, which is why m_nMode and not
        // the chosen mode is saved below.
        SetMode(chosen);
    }
    // A further Apply of the open sheet compares with what is now in force.
    m_nSavedMode = m_nMode;
    m_strSavedPlaybackFile = m_strPlaybackFile;
    m_strSavedBaseName = m_strBaseName;
    m_bModified = 1;
    return 1;
}
