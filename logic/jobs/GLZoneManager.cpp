#include "logic/jobs/GLZoneManager.h"

#include <string>
#include <vector>

#include "core/ElementContextMenus.h"
#include "core/GLElementCommands.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelFolder.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/OwnedStringMap.h"
#include "fw/StringListObject.h"
#include "fw/StringMapObject.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "logic/LetteredBoxDrawing.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/JobManagerEXTPage1.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "text/TextTokens.h"

KX_IMPLEMENT_SERIAL(CGLZoneManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kZoneStrings[] = {
    {CGLZoneManager::IDS_UNDEFINED_ZONE, nullptr, "%s的定义不存在。"},
    {CGLZoneManager::IDS_ALREADY_PRESENT, nullptr, "ZoneManager已有。要删除重新制作吗?"},
    {CGLZoneManager::IDS_ZONE_FILE, "IDS_ZONE_FILE", "工作分区文件"},
    {CGLZoneManager::IDS_Z_COLOR, "IDS_Z_COLOR", "Z　颜色"},
    {CGLZoneManager::IDS_ZONE_PAGE, nullptr, "工作分区数据"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11483, "IDS_COLOR", "颜色"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kRegisterZoneStrings(kZoneStrings, sizeof(kZoneStrings) / sizeof(kZoneStrings[0]));

// A model holds one zone manager: placing a second one asks whether the first is to be removed
// and made again; Cancel places nothing.
bool ReplaceExistingZoneManager(CKorvexDoc& doc) {
    CObList managers;
    doc.GetElementsOfClass(RUNTIME_CLASS(CGLZoneManager), managers);
    if (managers.IsEmpty()) return true;
    if (UiMessageBox(CGLZoneManager::IDS_ALREADY_PRESENT, MB_OKCANCEL) != IDOK) return false;
    doc.RemoveElement(static_cast<CGLElement*>(managers.GetHead()), FALSE);
    return true;
}

// Command 33689 places a zone manager at the clicked floor point.
const AddDeviceOperation kAddZoneManager(33689, ReplaceExistingZoneManager, [](const AddDevicePlacement& p) -> CGLElement* {
    auto* manager = new CGLZoneManager;
    PlaceNewDevice(manager, p);
    return manager;
}, AddDeviceFinishFn());

// A zone file line is read 255 bytes at a time, its line end counted: a longer line comes as
// several lines, each cut on a whole character.
constexpr size_t kLinePieceBytes = 255;

void AppendLinePieces(const CString& line, std::vector<CString>& pieces) {
    std::string rest = line.str();
    while (fw::SystemByteLength(rest) + 1 > kLinePieceBytes) {
        std::string piece = fw::CutToSystemBytes(rest, kLinePieceBytes);
        if (piece.empty()) break;
        rest.erase(0, piece.size());
        pieces.emplace_back(piece.c_str());
    }
    pieces.emplace_back(rest.c_str());
}

CStringListObject* ZoneList(CObject* o) { return static_cast<CStringListObject*>(o); }

} // namespace

CGLZoneManager::~CGLZoneManager() {
    DeleteValuesAndRemoveAll(m_mapZones);
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_bGrouped && m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

// ---- Element operations ------------------------------------------------------------------------

int CGLZoneManager::Init() {
    m_nVersion = 3;
    m_strZoneFile = "zone.dat";
    SetColor1(0.5f, 0.2f, 0.8f);
    SetColor2(0.5f, 0.8f, 0.5f);
    SetDimensions(1.0f, 1.0f, 0.5f);
    m_strLabels[0] = "Zone";
    for (int i = 1; i < kListCount; ++i) m_strLabels[i].Empty();
    return 0;
}

void CGLZoneManager::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 3;
        ar << int32_t(m_nVersion) << m_strZoneFile;
        SerializeStringToObMap(ar, m_mapZones);
        SerializeStringList(ar, m_zoneLines);
        return;
    }
    int32_t version = 0;
    ar >> version;
    if (version > 1) {
        ar >> m_strZoneFile;
        DeleteValuesAndRemoveAll(m_mapZones);
        const uint32_t count = ar.ReadCount();
        ar.CheckCount(count, 3);
        for (uint32_t i = 0; i < count; ++i) {
            const CString name = ar.ReadString();
            CObject* list = ar.ReadObject(&CStringListObject::classCStringListObject);
            if (list && !ar.ClaimObject(list)) CArchive::Throw(CArchiveException::badIndex, "zone list owned twice");
            CObject* previous = nullptr;
            if (m_mapZones.Lookup(name.c_str(), previous)) delete previous;
            m_mapZones.SetAt(name.c_str(), list);
        }
    }
    m_zoneLines.RemoveAll();
    if (version > 2) SerializeStringList(ar, m_zoneLines);
}

void CGLZoneManager::Draw(DrawingView* view, int showAll, int solid) { DrawLetteredFloorBox(this, view, showAll, solid, "Z"); }

void CGLZoneManager::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}

int CGLZoneManager::EditProperties() {
    return OpenElementSheet(this, "Zone manager parameters", "Zone Manager", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetCommandFile1(IDS_ZONE_FILE, "IDS_ZONE_FILE", &m_strZoneFile, this);
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetColor2(IDS_Z_COLOR, "IDS_Z_COLOR");
        b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
        // The first view lists the zone lines; the other three the comments as recorded.
        b.AddJobManagerPage1(m_strZoneFile, &m_zoneLines, m_strZoneFile, &m_commentLines, m_strZoneFile,
                             &m_commentLines, m_strZoneFile, &m_commentLines, m_spareLists, m_strLabels,
                             LoadUiString(IDS_ZONE_PAGE));
    });
}

void CGLZoneManager::GetDataFileName(CString /*key*/, CString fileName) { LoadZoneFile(fileName); }

void CGLZoneManager::GetDataFilePath() { LoadZoneFile(m_strZoneFile); }

void CGLZoneManager::RefreshOpenSheet() {
    CParameterSheetBuilder* builder = GetSheetBuilder();
    if (!GetPropertySheet() || !builder) return;
    if (CJobManagerEXTPage1* page = builder->GetJobManagerPage1()) page->ShowJobFile(page->m_nCurrent);
}

// ---- Zones ---------------------------------------------------------------------------------------

int CGLZoneManager::GetZoneMembers(const CString& name, CStringList* out) {
    CObject* found = nullptr;
    if (!out || !m_mapZones.Lookup(("Z:" + name).c_str(), found) || !found) return 0;
    for (const CString& member : ZoneList(found)->m_texts) out->AddTail(member);
    return out->IsEmpty() ? 0 : 1;
}

void CGLZoneManager::SetZone(const CString& name, const CStringList& members) {
    auto* list = new CStringListObject;
    for (const CString& member : members) list->m_texts.AddTail(member);
    CObject* previous = nullptr;
    if (m_mapZones.Lookup(name.c_str(), previous)) delete previous;
    m_mapZones.SetAt(name.c_str(), list);
}

CGLZoneManager::LineKind CGLZoneManager::ParseZoneLine(CString& line, CString& comment) {
    comment.Empty();
    line.TrimLeft();
    if (line.Left(2) == "//") return LineKind::Comment;
    CutTrailingComment(line, comment);
    return line.IsEmpty() ? LineKind::Empty : LineKind::Data;
}

void CGLZoneManager::AddCommentLine(const CString& line) {
    const int read = m_zoneLines.GetCount();
    if (read > m_nCommentMark) {
        m_nCommentMark = read;
        m_commentLines.AddTail(FormatString("%d", read));
    }
    m_commentLines.AddTail(line);
}

void CGLZoneManager::AddInlineComment(const CString& comment) {
    m_nCommentMark = m_zoneLines.GetCount();
    m_commentLines.AddTail(FormatString("AFTER%d%s", m_nCommentMark, comment.c_str()));
    m_commentLines.AddTail(FormatString("%d", m_nCommentMark));
}

bool CGLZoneManager::ExpandMembers(const CStringArray& fields, CStringList& members, CString& undefined) {
    auto addOnce = [&members](const CString& text) {
        if (!members.Find(text)) members.AddTail(text);
    };
    for (int i = 0; i < fields.GetSize(); ++i) {
        const CString& field = fields[i];
        if (field.Left(2) != "Z:") {
            addOnce(field);
            continue;
        }
        CObject* zone = nullptr;
        if (!m_mapZones.Lookup(field.c_str(), zone)) {
            undefined = field;
            return false;
        }
        if (zone)
            for (const CString& member : ZoneList(zone)->m_texts) addOnce(member);
    }
    return true;
}

void CGLZoneManager::LoadZoneFile(const CString& path) {
    std::vector<CString> lines;
    bool readError = false;
    // A name without a folder is the model's.
    if (path.IsEmpty() || !ReadTextLines(ModelFilePath(m_pDocument, path), lines, readError)) {
        if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_ERROR, EVENT_FILE_OPEN, this, LogTextIsNotSpecified(path));
        return;
    }
    m_zoneLines.RemoveAll();
    m_commentLines.RemoveAll();
    // Each reading places its comments from the first data line on.
    m_nCommentMark = 0;
    std::vector<CString> pieces;
    for (const CString& line : lines) AppendLinePieces(line, pieces);
    for (CString& line : pieces) {
        CString comment;
        const LineKind kind = ParseZoneLine(line, comment);
        if (kind == LineKind::Comment) {
            AddCommentLine(line);
            continue;
        }
        if (kind == LineKind::Empty) continue;
        CString name;
        CStringArray fields;
        if (!SplitCommandAndArguments(line, ",", name, fields) || name.IsEmpty()) break;
        CStringList members{10};
        CString undefined;
        if (!ExpandMembers(fields, members, undefined)) {
            UiMessageBox(FormatString(LoadUiString(IDS_UNDEFINED_ZONE).c_str(), undefined.c_str()).c_str());
            break;
        }
        SetZone(name, members);
        m_zoneLines.AddTail(line);
        if (!comment.IsEmpty()) AddInlineComment(comment);
    }
    RefreshOpenSheet();
}
