/*
 * Keeps the pallet records read from a data file and has them placed, taking the file either by
 * path or line by line through messages. A stream runs in the order start, lines, end: the lines
 * go to a temporary file, and the end makes that file the data file and marks a load as pending.
 * The next UpdateStep or Draw then runs RunPendingLoad, which reads the file, deletes it and
 * places the pallets. The manager owns the records and both kinds of temporary file.
 */
#include "devices/storage/stocks/GLStockPalletManager.h"

#include <GL/gl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "core/GLElementCommands.h"
#include "core/Message.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/LoadSupport.h"
#include "devices/storage/stocks/GLCranePalletInfo.h"
#include "devices/storage/stocks/GLStockPalletInfo.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/ui/UiHost.h"

KX_IMPLEMENT_SERIAL(CGLStockPalletManager, CGLElement, 1)

CGLStockPalletManager::CGLStockPalletManager() { CGLStockPalletManager::Init(); }

CGLStockPalletManager::~CGLStockPalletManager() {
    // Two files may remain: one still being written, and one fully received but not yet loaded.
    // They are tracked under separate names, so both are removed here.
    CloseTempFile(true);
    if (!m_strStreamedFile.IsEmpty()) std::remove(m_strStreamedFile.c_str());
    ClearPalletInfoList();
    ReleaseLoadFromCarrier(this);
}

int CGLStockPalletManager::Init() {
    m_nVersion = 5;
    // LoadDataFile takes this marker to mean that there is nothing to read and reports success.
    m_strDataFileName = kNoDataFile;
    m_fPalletHeight = m_fPalletLength = m_fPalletWidth = 1.0f;
    m_nAreaKubun = 0;
    m_nAddPalletSizeMode = 0;
    m_nPalletsVisibleMode = m_nMissingProductMode = m_nVirtualZaikoMode = 0;
    SetOuterColor(0.7f, 0.8f, 0.0f);
    SetInnerColor(0.7f, 0.8f, 0.0f);
    SetBaraColor(0.7f, 0.8f, 0.0f);
    m_fInputRotation = 0.0f;
    m_bLoadPending = 0;
    SetDimensions(0.8f, 1.0f, 1.0f);
    m_fColor1R = 0.8f, m_fColor1G = 0.8f, m_fColor1B = 0.0f;
    m_fColor2R = 0.5f, m_fColor2G = 1.0f, m_fColor2B = 0.0f;
    // Comes last so that the stored defaults replace the sizes and colours set above.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLStockPalletManager::ClearPalletInfoList() {
    while (!m_PalletInfoList.IsEmpty()) delete m_PalletInfoList.RemoveHead();
}

// ---- Record --------------------------------------------------------------------------------------

void CGLStockPalletManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 5;
        ar << int32_t(m_nVersion) << m_strDataFileName << m_fPalletHeight << m_fPalletLength << m_fPalletWidth
           << int32_t(m_nAreaKubun) << int32_t(m_nAddPalletSizeMode) << int32_t(m_nPalletsVisibleMode)
           << int32_t(m_nMissingProductMode) << int32_t(m_nVirtualZaikoMode);
        // Nine floats: red, green and blue of the outer, inner and bara colours. Reading must go
        // through the arrays in the same order.
        for (const float* color : {m_OuterColor, m_InnerColor, m_BaraColor}) ar << color[0] << color[1] << color[2];
        ar << m_fInputRotation;
        return;
    }
    int32_t version = 0, areaKubun = 0;
    ar >> version >> m_strDataFileName >> m_fPalletHeight >> m_fPalletLength >> m_fPalletWidth >> areaKubun;
    m_nAreaKubun = areaKubun;
    // The fields below were appended version by version. A version 3 record supplies the size mode
    // and the three modes, while the colours and the rotation keep what the object held before.
    if (version >= 2) {
        int32_t mode = 0;
        ar >> mode;
        m_nAddPalletSizeMode = mode;
    }
    if (version >= 3) {
        int32_t visible = 0, missing = 0, virtualStock = 0;
        ar >> visible >> missing >> virtualStock;
        m_nPalletsVisibleMode = visible, m_nMissingProductMode = missing, m_nVirtualZaikoMode = virtualStock;
    }
    if (version >= 4)
        for (float* color : {m_OuterColor, m_InnerColor, m_BaraColor}) ar >> color[0] >> color[1] >> color[2];
    if (version >= 5) ar >> m_fInputRotation;
    m_nVersion = 5;
}

// ---- Defaults ------------------------------------------------------------------------------------

void CGLStockPalletManager::ValidatePalletSize() {
    // The negated test also catches NaN, which fails every comparison: NaN and -2 both become 1,
    // while 0 is accepted.
    for (float* v : {&m_fPalletLength, &m_fPalletHeight, &m_fPalletWidth})
        if (!(*v >= 0.0f)) *v = 1.0f;
}

float CGLStockPalletManager::TextToFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLStockPalletManager::FloatToText(float value) { return FormatProfileFloat(value); }

void CGLStockPalletManager::SyncDefaultParameters(int write) {
    SyncDefaultSection(
        write, [this](const CString& path) { SaveDefaults(kIniSection, path); },
        [this](const CString& path) { LoadDefaults(kIniSection, path); });
}

// The first three keys size the manager's own box; the "Pallet" keys hold the size kept for its
// pallets.
void CGLStockPalletManager::SyncDefaultKeys(const ProfileTarget& t) {
    using M = CGLStockPalletManager;
    ProfileSyncFloat(t, "Length", this, &M::GetLength, &M::SetLength);
    ProfileSyncFloat(t, "Height", this, &M::GetHeight, &M::SetHeight);
    ProfileSyncFloat(t, "Width", this, &M::GetWidth, &M::SetWidth);
    ProfileSyncFloat(t, "PalletLength", this, &M::GetPalletLength, &M::SetPalletLength);
    ProfileSyncFloat(t, "PalletHeight", this, &M::GetPalletHeight, &M::SetPalletHeight);
    ProfileSyncFloat(t, "PalletWidth", this, &M::GetPalletWidth, &M::SetPalletWidth);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
}

void CGLStockPalletManager::SaveDefaults(CString section, CString file) { SyncDefaultKeys({section, file, true}); }

void CGLStockPalletManager::LoadDefaults(CString section, CString file) { SyncDefaultKeys({section, file, false}); }

// ---- Drawing -------------------------------------------------------------------------------------

int CGLStockPalletManager::RunPendingLoad() {
    // Nothing pending counts as success, so Draw carries on.
    if (!m_bLoadPending) return 1;
    // Cleared before the load, so a file that can't be read is tried once and not again at every
    // step or drawing.
    m_bLoadPending = 0;
    const int loaded = LoadDataFile();
    // The streamed file has served its purpose whether or not it could be read.
    if (!m_strStreamedFile.IsEmpty()) {
        std::remove(m_strStreamedFile.c_str());
        m_strStreamedFile.Empty();
    }
    if (!loaded) return 0;
    PlaceAll(0);
    m_strDataFileName.Empty();
    return 1;
}

BOOL CGLStockPalletManager::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL stepped = CGLElement::UpdateStep(dt, logFlag, source);
    // The manager falls asleep only with no load waiting; ReceiveMessage wakes it again. The
    // result is not needed here, as a failed load has already cleared its mark.
    if (m_bLoadPending) RunPendingLoad();
    else FallAsleep();
    return stepped;
}

void CGLStockPalletManager::Draw(DrawingView* view, int forced, int solid) {
    // A pending load that fails ends this drawing pass.
    if (!RunPendingLoad()) return;
    if (!forced && !IsVisible()) return;
    bool drawBody = PushPlacementAndDrawPrologue(this, view, forced, solid) != 0;
    if (drawBody) {
        // The element's number serves as the OpenGL selection name, so a hit on the box can be
        // traced back to this element.
        glLoadName(GLuint(m_nNumber));
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        // Applied after the own colour, so that a selection colour can replace it.
        ApplySelectionColor();
        DrawFloorBox(m_fLength, m_fHeight, m_fWidth, solid);
    }
    // Runs even when the body is skipped, to balance the matrix pushed by the prologue.
    glPopMatrix();
}

// ---- Data file -----------------------------------------------------------------------------------

int CGLStockPalletManager::LoadDataFile() {
    // A load replaces the earlier records and does not add to them.
    ClearPalletInfoList();
    if (m_strDataFileName == kNoDataFile) return 1;
    CStringList lines;
    if (!ReadCommandFileLines(m_strDataFileName, lines, this)) return 0;
    CStringArray fields;
    for (const CString& line : lines) {
        SplitStockPalletLine(line, fields);
        const int kind = StockPalletLineKind(fields.GetSize());
        // One line with an unknown field count, for example 15, stops the whole load. The 0
        // returned keeps RunPendingLoad from placing a partial set.
        if (kind == 0) {
            UiMessageBox(509, MB_OK);
            return 0;
        }
        CGLStockPalletInfo* record = kind == 1 ? new CGLStockPalletInfo : new CGLCranePalletInfo;
        record->SetColumns(fields);
        m_PalletInfoList.AddTail(record);
    }
    return 1;
}

// Despite its name this takes a path in: for the key "DataFile" it stores the path and starts
// loading; other keys change nothing.
void CGLStockPalletManager::GetDataFileName(CString key, CString path) {
    if (key != "DataFile") return;
    m_strDataFileName = path;
    LoadAndPlace();
}

// ---- Message stream ------------------------------------------------------------------------------

void CGLStockPalletManager::CloseTempFile(bool remove) {
    if (m_TempFile) {
        std::fclose(m_TempFile);
        m_TempFile = nullptr;
    }
    // Without removal the name is kept along with the file, because EndStream still has to pass it
    // on.
    if (remove && !m_strTempFileName.IsEmpty()) {
        std::remove(m_strTempFileName.c_str());
        m_strTempFileName.Empty();
    }
}

void CGLStockPalletManager::StartStream() {
    // A stream that never ended leaves nothing behind.
    CloseTempFile(true);
    // A received file that still waits is not loaded once a new stream starts. Its name stays in
    // m_strStreamedFile, so EndStream or the destructor can remove it.
    m_bLoadPending = 0;
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error) folder = "/tmp";
    // mkstemp needs the six X characters at the end and overwrites them in place, so afterwards
    // the pattern holds the real file name.
    std::string pattern = (folder / "sipXXXXXX").string();
    // mkstemp creates the file unique and readable and writable by its owner only.
    const int fd = mkstemp(pattern.data());
    if (fd >= 0) {
        m_TempFile = fdopen(fd, "w");
        if (!m_TempFile) {
            // When fdopen fails, the descriptor still has to be closed here; when it succeeds,
            // fclose in CloseTempFile closes it too.
            close(fd);
            std::remove(pattern.c_str());
        }
    }
    // With no open file, later lines and the end message return at once, so the whole stream is
    // ignored.
    if (!m_TempFile) {
        m_strTempFileName.Empty();
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, " is not specified.");
        return;
    }
    m_strTempFileName = pattern.c_str();
}

void CGLStockPalletManager::AppendStreamLine(const CString& line) {
    if (!m_TempFile) return;
    // One data-file line a message: line breaks inside the text would add records.
    std::string text;
    // A text of "01", a line break and "02" is written as "0102".
    for (char c : std::string_view(line.c_str())) if (c != '\r' && c != '\n') text += c;
    const std::string bytes = fw::ToSystem(text);
    std::fwrite(bytes.data(), 1, bytes.size(), m_TempFile);
    std::fputc('\n', m_TempFile);
}

void CGLStockPalletManager::EndStream() {
    if (!m_TempFile) return;
    // Closing comes first, so that buffered lines reach the file before anyone reads it.
    CloseTempFile(false);
    // An earlier received file that was never loaded would lose its only reference below, so it is
    // deleted first.
    if (!m_strStreamedFile.IsEmpty() && m_strStreamedFile != m_strTempFileName)
        std::remove(m_strStreamedFile.c_str());
    m_strDataFileName = m_strTempFileName;
    m_strStreamedFile = m_strTempFileName;
    m_bLoadPending = 1;
    // From here the file belongs to m_strStreamedFile. If the name stayed here as well, the next
    // StartStream would delete the file as an unfinished one.
    m_strTempFileName.Empty();
}

void CGLStockPalletManager::ReceiveMessage(std::unique_ptr<CMessage> message) {
    if (!message) return;
    // A sleeping manager has to be awake for its next step to pick up the load that an end message
    // leaves pending.
    WakeUp();
    const CString command = message->GetCommand();
    if (command == "StartSetZaiko") {
        StartStream();
    } else if (command == "SetZaikoDate") {
        AppendStreamLine(message->GetString("SetZaiko"));
    } else if (command == "EndSetZaiko") {
        EndStream();
    } else {
        message->SetCommand("Error(" + command + ")");
        message->SetString("ErrorInfo", "Unknown Command");
        // The unknown message itself becomes the reply. Its sender must be read as the destination
        // before the next line overwrites it.
        message->SetDestination(message->GetSender());
        message->SetSender(GetName());
        void* target = nullptr;
        // The reply leaves through the linked element named by the message's gateway. If there is
        // no such link, the message is dropped and freed on return.
        if (GetNamedLinks1().Lookup(message->GetGateway(), target) && target)
            static_cast<CGLElement*>(target)->ReceiveMessage(std::move(message));
    }
}
