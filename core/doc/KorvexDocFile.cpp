// The model file of the document: the signature, the version-gated header, the model list, the
// legacy reader, and what happens around loading and saving (new, open, save, close).
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_set>
#include <vector>

#include "core/doc/KorvexDoc.h"
#include "core/doc/ModelOpenFailure.h"
#include "core/doc/TimeStepDialog.h"
#include "core/undo/UndoManager.h"
#include "core/log/LogFolderPrompts.h"
#include "core/log/LogOutputSettings.h"
#include "core/log/ModelLogFiles.h"
#include "core/ElementLoadTracker.h"
#include "core/ElementUtil.h"
#include "core/GL3DSGraphic.h"
#include "core/GLElement.h"
#include "core/ModelCheck.h"
#include "fw/Archive.h"
#include "fw/CodePage.h"
#include "fw/ExecutablePath.h"
#include "fw/FileImage.h"
#include "fw/LargeStack.h"
#include "fw/Path.h"
#include "fw/RecordExtras.h"
#include "fw/ui/UiHost.h"
#include "gfx/DXFDataEntry.h"
#include "gfx/DXFFileEntry.h"
#include "core/doc/ViewPoint.h"
#include "core/doc/ViewStateRecord.h"
#include "core/doc/DocumentData.h"

namespace {

// Set while OnOpenDocument reads a model file: it reports a damaged file itself.
bool g_openingModelFile = false;

constexpr char kSignature[16] = "Version Checker";  // 15 characters and the NUL

// The elements read the model list under the version of the file; afterwards, also when the
// reading throws, the document is back at this program's version.
class FileVersionWhileReading {
public:
    FileVersionWhileReading(CKorvexDoc& doc, int version) : m_doc(doc) { m_doc.SetFileVersion(version); }
    ~FileVersionWhileReading() { m_doc.SetFileVersion(CKorvexDoc::kFileVersion); }
    FileVersionWhileReading(const FileVersionWhileReading&) = delete;
    FileVersionWhileReading& operator=(const FileVersionWhileReading&) = delete;

private:
    CKorvexDoc& m_doc;
};

// The message box and log options of the log-folder choice: the box through the UI host, the log
// options through the document's host (without one the choice ends in the per-user folder).
class HostLogFolderPrompts : public LogFolderPrompts {
public:
    explicit HostLogFolderPrompts(CDocumentHost* host) : m_host(host) {}
    void ShowMessage(const CString& text) override { UiMessageBox(text, MB_OK | MB_ICONEXCLAMATION); }
    bool EditLogOptions(CLogOutputSettings& settings) override { return m_host && m_host->EditLogOptions(settings); }

private:
    CDocumentHost* m_host;
};

template <class T>
void Exchange(CArchive& ar, T& value) {
    if (ar.IsStoring()) ar << value;
    else ar >> value;
}

// A 32-bit count read from the file, checked against a limit and the bytes left.
int ReadCheckedCount(CArchive& ar, int limit, size_t minBytesEach, const char* what) {
    int32_t n;
    ar >> n;
    if (n < 0 || n > limit)
        CArchive::Throw(CArchiveException::badCount, std::string(what) + " count " + std::to_string(n));
    ar.CheckCount(uint64_t(n), minBytesEach);
    return n;
}

// A file that the reader did not read to its end is not the model it claims to be (an element
// stream, say, whose first bytes read as an empty old model): the bytes left are damage.
void RefuseUnreadBytes(CArchive& ar, const char* after) {
    if (ar.IsAtEnd()) return;
    CArchive::Throw(CArchiveException::generic,
                    FormatString("%zu bytes follow %s, from offset %zu", ar.GetRemaining(), after, ar.GetPosition())
                        .str());
}

template <class T>
void DeleteViewPoints(CListT<T*>& list) {
    while (!list.IsEmpty()) delete list.RemoveHead();
}

} // namespace

// ---- Defaults and owned objects --------------------------------------------------------------------

void CKorvexDoc::InitFileDefaults() {
    m_nHeaderIntA = 32;
    m_strHeaderTextA = "QTX";
    SetStartDateTime(COleDateTime(1998, 1, 1, 0, 0, 0));
    m_bFixedInterval = FALSE;
    m_bRealTime = TRUE;
    m_fGridColor[0] = 0.2f, m_fGridColor[1] = 0.3f, m_fGridColor[2] = 0.2f;
    m_dGridInterval = 1.0;
    m_fBackgroundColor[0] = m_fBackgroundColor[1] = m_fBackgroundColor[2] = 0.0f;
    m_nCurrentFloor = 0;
    m_nLengthUnit = m_nSpeedUnit = m_nTimeUnit = 0;
    for (auto& preset : m_fStereoPresets) {
        preset[0] = 0.065f;
        preset[1] = 0.4f;
        preset[2] = 0.24f;
        preset[3] = 0.065f;
        preset[4] = float(2.0 * std::atan(preset[2] / (2.0 * preset[1])) * 180.0 / 3.14159265358979323846);
    }
    m_dFixedStep = 0.05;
    m_nNewElementLayers = 255;
    m_bAnimation = TRUE;
    m_bRedrawInterval = FALSE;
    m_nDisplayB = 13;
    m_dMaxStep = 0.1;
    m_fAutoConnectDistance = 0.2f;
    m_strModelName = "未定義名称";
    m_strModelIdentifier = "{E892A296-608B-5283-815B-836800000000}";
    m_strModelCode = "未定義モデルコード";
    m_nRunLength = 36000;
    // The clock at the start date-time, the elapsed wall clock at its origin.
    ResetClock();
    m_nStepSelection[0] = 1, m_nStepSelection[1] = 1, m_nStepSelection[2] = 2;
    m_aDisplayColors.RemoveAll();
    for (float v : {0.4f, 0.4f, 0.4f, 1.0f, 0.4f, 0.4f, 0.4f, 1.0f, 0.2f, 0.2f, 0.2f, 1.0f, 0.0f}) m_aDisplayColors.Add(v);
    SetUndoLimit(100);
    m_nOptionIntC = 0;
    m_strDeviceLibraryFolder = GetExecutableDirectory() + "设备库" + "\\";
    m_nOptionIntD = 0;
    m_strOptionTextD = "";
    if (!m_pParametersOfILM) m_pParametersOfILM = CDocumentData::Create("CParametersOfILM");
    if (!m_pOrderFileDB) m_pOrderFileDB = CDocumentData::Create("COrderFileDB");
    if (!m_pProductMasterDB) m_pProductMasterDB = CDocumentData::Create("CProductMasterDB");
    if (!m_pTrackInfoDB) m_pTrackInfoDB = CDocumentData::Create("CTrackInfoDB");
    // A new model's data tables know their document as a read one's do.
    for (CDocumentData* table : {m_pOrderFileDB, m_pProductMasterDB, m_pTrackInfoDB})
        if (table) table->SetDocument(this);
    for (CArrayT<double>* a : {&m_aFloorLength, &m_aFloorWidth, &m_aFloorElevation, &m_aFloorCenterX, &m_aFloorCenterY})
        a->RemoveAll();
    for (CArrayT<float>* a : {&m_aFloorRed, &m_aFloorGreen, &m_aFloorBlue}) a->RemoveAll();
    m_aFloorShown.RemoveAll();
    m_aFloorRefresh.RemoveAll();
    ResizeFloors(4);
}

void CKorvexDoc::SetBackgroundColor(float red, float green, float blue) {
    m_fBackgroundColor[0] = red, m_fBackgroundColor[1] = green, m_fBackgroundColor[2] = blue;
}

CKorvexDoc::FloorPlate CKorvexDoc::GetFloorPlate(int index) const {
    FloorPlate plate;
    const int n = std::min({m_aFloorLength.GetSize(), m_aFloorWidth.GetSize(), m_aFloorElevation.GetSize(),
                            m_aFloorCenterX.GetSize(), m_aFloorCenterY.GetSize(), m_aFloorShown.GetSize(),
                            m_aFloorRed.GetSize(), m_aFloorGreen.GetSize(), m_aFloorBlue.GetSize()});
    if (index < 0 || index >= n) return plate;
    plate.length = m_aFloorLength[index];
    plate.width = m_aFloorWidth[index];
    plate.elevation = m_aFloorElevation[index];
    plate.centerX = m_aFloorCenterX[index];
    plate.centerY = m_aFloorCenterY[index];
    plate.color[0] = m_aFloorRed[index], plate.color[1] = m_aFloorGreen[index], plate.color[2] = m_aFloorBlue[index];
    plate.shown = m_aFloorShown[index];
    return plate;
}

void CKorvexDoc::SetFloorPlate(int index, const FloorPlate& plate) {
    if (index < 0 || index >= m_nFloorCount) return;
    m_aFloorLength[index] = plate.length;
    m_aFloorWidth[index] = plate.width;
    m_aFloorElevation[index] = plate.elevation;
    m_aFloorCenterX[index] = plate.centerX;
    m_aFloorCenterY[index] = plate.centerY;
    m_aFloorRed[index] = plate.color[0], m_aFloorGreen[index] = plate.color[1], m_aFloorBlue[index] = plate.color[2];
    m_aFloorShown[index] = plate.shown;
}

void CKorvexDoc::TakeLegacyViewpoints(CListT<CViewPoint*>& viewpoints, CListT<CViewPoint*>& path) {
    while (!m_lstLegacyViewpoints1.IsEmpty()) viewpoints.AddTail(m_lstLegacyViewpoints1.RemoveHead());
    while (!m_lstLegacyViewpoints2.IsEmpty()) path.AddTail(m_lstLegacyViewpoints2.RemoveHead());
}

void CKorvexDoc::ResizeFloors(int count) {
    const int old = m_aFloorLength.GetSize();
    for (CArrayT<double>* a : {&m_aFloorLength, &m_aFloorWidth, &m_aFloorElevation, &m_aFloorCenterX, &m_aFloorCenterY})
        a->SetSize(count);
    for (CArrayT<float>* a : {&m_aFloorRed, &m_aFloorGreen, &m_aFloorBlue}) a->SetSize(count);
    m_aFloorShown.SetSize(count);
    m_aFloorRefresh.SetSize(count);
    for (int i = old; i < count; ++i) {
        m_aFloorLength[i] = 50.0;
        m_aFloorWidth[i] = 50.0;
        m_aFloorElevation[i] = 3.0 * i;
        m_aFloorCenterX[i] = 0.0;
        m_aFloorCenterY[i] = 0.0;
        m_aFloorShown[i] = 0;
        m_aFloorRed[i] = 0.2f;
        m_aFloorGreen[i] = 0.3f;
        m_aFloorBlue[i] = 0.2f;
        m_aFloorRefresh[i] = 1;
    }
    while (m_aFloorDxfData.GetSize() > count) {
        delete m_aFloorDxfData[m_aFloorDxfData.GetUpperBound()];
        m_aFloorDxfData.RemoveAt(m_aFloorDxfData.GetUpperBound());
    }
    while (m_aFloorDxfFile.GetSize() > count) {
        delete m_aFloorDxfFile[m_aFloorDxfFile.GetUpperBound()];
        m_aFloorDxfFile.RemoveAt(m_aFloorDxfFile.GetUpperBound());
    }
    while (m_aFloorDxfData.GetSize() < count) m_aFloorDxfData.Add(new CDXFDataEntry);
    while (m_aFloorDxfFile.GetSize() < count) m_aFloorDxfFile.Add(new CDXFFileEntry);
    m_nFloorCount = count;
}

void CKorvexDoc::DeleteFileObjects() {
    for (CDXFDataEntry* e : m_aFloorDxfData) delete e;
    m_aFloorDxfData.RemoveAll();
    for (CDXFFileEntry* e : m_aFloorDxfFile) delete e;
    m_aFloorDxfFile.RemoveAll();
    delete m_pParametersOfILM;
    m_pParametersOfILM = nullptr;
    delete m_pOrderFileDB;
    m_pOrderFileDB = nullptr;
    delete m_pProductMasterDB;
    m_pProductMasterDB = nullptr;
    delete m_pTrackInfoDB;
    m_pTrackInfoDB = nullptr;
    m_lstObjectsC.RemoveAll();
    m_lstObjectsD.RemoveAll();
    m_lstObjectsE.RemoveAll();
    m_aObjectsF.RemoveAll();
    for (CObject* o : m_ownedHeaderObjects) delete o;
    m_ownedHeaderObjects.clear();
    m_savedViews.clear();
    DeleteViewPoints(m_lstLegacyViewpoints1);
    DeleteViewPoints(m_lstLegacyViewpoints2);
    m_lstLoadedAnchors.RemoveAll();
}

// Objects of the lists kept for other code: elements belong to the model list; any other object
// belongs to the document unless another owner of the archive took it first.
void CKorvexDoc::KeepHeaderObjects(CArchive& ar, CObList& list) {
    for (CObject* o : list)
        if (o && !o->IsKindOf(RUNTIME_CLASS(CGLElement)) && ar.ClaimObject(o)) m_ownedHeaderObjects.push_back(o);
}

void CKorvexDoc::KeepHeaderObjects(CArchive& ar, CObArray& array) {
    for (CObject* o : array)
        if (o && !o->IsKindOf(RUNTIME_CLASS(CGLElement)) && ar.ClaimObject(o)) m_ownedHeaderObjects.push_back(o);
}

// ---- The file --------------------------------------------------------------------------------------

void CKorvexDoc::Serialize(CArchive& ar) {
    // What records keep beyond their written layout follows the last row.
    fw::RecordExtrasBlock extras(ar);
    if (ar.IsStoring()) {
        // Sleeping devices bring what they slept through up to date before they are written.
        WakeAllElements();
        m_bVersionHeader = TRUE;
        ar.m_bVersionHeader = true;
        ar.Write(kSignature, sizeof kSignature);
        SerializeHeader(ar, kFileVersion);
        SerializeObList(ar, m_lstModel);
        extras.Write();
        return;
    }

    const size_t start = ar.GetPosition();
    char signature[sizeof kSignature] = {};
    if (ar.Read(signature, sizeof signature) != sizeof signature ||
        std::memcmp(signature, kSignature, sizeof kSignature) != 0) {
        ar.Seek(start);
        m_bVersionHeader = FALSE;
        ar.m_bVersionHeader = false;
        LoadLegacy(ar);
        RefuseUnreadBytes(ar, "the model");
        return;
    }
    m_bVersionHeader = TRUE;
    ar.m_bVersionHeader = true;
    int32_t version;
    ar >> version;
    if (version < 1 || version > kFileVersion)
        CArchive::Throw(CArchiveException::badSchema, "file version " + std::to_string(version));
    SerializeHeader(ar, version);

    {
        const FileVersionWhileReading reading(*this, version);
        ReadModelList(ar);
    }
    // From version 31 on nothing follows the model list but this program's own block: other bytes
    // show the list (or a row before it) was not what the file meant.
    if (version >= 31) {
        extras.Read();
        RefuseUnreadBytes(ar, "the model list");
    }
    // Anchor points keep the order the file lists them in.
    OrderAnchorsAs(m_lstLoadedAnchors);
    m_lstLoadedAnchors.RemoveAll();

    if (version <= 30) {
        // Viewpoint lists of older files; a view takes them when there is one.
        SerializeOwnedObList(ar, m_lstLegacyViewpoints1);
        SerializeOwnedObList(ar, m_lstLegacyViewpoints2);
        RefuseUnreadBytes(ar, "the viewpoint lists");
    }
    // The model is bound: each record takes what the block kept for it.
    extras.Apply();
    RunPostLoadFixups();
}

void CKorvexDoc::SerializeHeader(CArchive& ar, int v) {
    const bool storing = ar.IsStoring();
    // The file keeps the clock texts as they read now; a loaded file brings its own.
    if (storing) UpdateClockTexts();
    else m_bClockTextsStale = m_bElapsedTextStale = false;
    if (storing) ar << int32_t(kFileVersion);
    if (v > 32) {
        Exchange(ar, m_nHeaderIntA);
        Exchange(ar, m_strHeaderTextA);
    }
    if (storing) {
        ar << int32_t(m_nRunningNumber);
    } else {
        int32_t counter;
        ar >> counter;
        m_nRunningNumber = int(uint32_t(m_nRunningNumber) + uint32_t(counter));
    }
    Exchange(ar, m_dtClock);
    Exchange(ar, m_strTimeText);
    Exchange(ar, m_dtElapsedWall);
    Exchange(ar, m_strElapsedText);
    Exchange(ar, m_bFixedInterval);
    Exchange(ar, m_bRealTime);
    for (float& c : m_fGridColor) Exchange(ar, c);
    if (v < 19) {
        float interval = float(m_dGridInterval);
        Exchange(ar, interval);
        m_dGridInterval = interval;
    } else {
        Exchange(ar, m_dGridInterval);
    }
    for (float& c : m_fBackgroundColor) Exchange(ar, c);
    Exchange(ar, m_nCurrentFloor);
    if (!storing && v < 19) {
        // Four old floor records: length, width, elevation, colour, centre (floats), shown (int).
        for (int i = 0; i < 4; ++i) {
            float length, width, elevation, red, green, blue, x, y;
            int32_t shown;
            ar >> length >> width >> elevation >> red >> green >> blue >> x >> y >> shown;
            m_aFloorLength[i] = length;
            m_aFloorWidth[i] = width;
            m_aFloorElevation[i] = elevation;
            m_aFloorRed[i] = red;
            m_aFloorGreen[i] = green;
            m_aFloorBlue[i] = blue;
            m_aFloorCenterX[i] = x;
            m_aFloorCenterY[i] = y;
            m_aFloorShown[i] = shown;
        }
    }
    if (v > 2) {
        Exchange(ar, m_nLengthUnit);
        Exchange(ar, m_nSpeedUnit);
        Exchange(ar, m_nTimeUnit);
    }
    if (v > 4)
        for (auto& preset : m_fStereoPresets)
            for (float& value : preset) Exchange(ar, value);
    if (v > 1) {
        if (!storing) ClearSelection();
        SerializeObList(ar, m_lstSelection, RUNTIME_CLASS(CGLElement));
        if (!storing) AdoptLoadedSelection();
    }
    if (!storing && v >= 6 && v <= 18) {
        int32_t dropped[3];
        ar >> dropped[0] >> dropped[1] >> dropped[2];
    }
    if (v > 5) {
        if (storing) {
            ar << int32_t(m_aFloorDxfData.GetSize());
            for (CDXFDataEntry* e : m_aFloorDxfData) e->Serialize(ar);
            ar << int32_t(m_aFloorDxfFile.GetSize());
            for (CDXFFileEntry* e : m_aFloorDxfFile) e->Serialize(ar);
        } else {
            for (CDXFDataEntry* e : m_aFloorDxfData) delete e;
            m_aFloorDxfData.RemoveAll();
            int n = ReadCheckedCount(ar, kMaxFloors, 27, "floor drawing");
            for (int i = 0; i < n; ++i) {
                m_aFloorDxfData.Add(new CDXFDataEntry);
                m_aFloorDxfData[i]->Serialize(ar);
            }
            for (CDXFFileEntry* e : m_aFloorDxfFile) delete e;
            m_aFloorDxfFile.RemoveAll();
            n = ReadCheckedCount(ar, kMaxFloors, 4, "floor drawing file");
            for (int i = 0; i < n; ++i) {
                m_aFloorDxfFile.Add(new CDXFFileEntry);
                m_aFloorDxfFile[i]->Serialize(ar);
            }
        }
    }
    if (v > 6) Exchange(ar, m_dFixedStep);
    if (!storing && v >= 8 && v <= 30) ar >> m_nNewElementLayers;
    if (v > 8) {
        Exchange(ar, m_bAnimation);
        Exchange(ar, m_bRedrawInterval);
        int valueB = GetDisplayValueB();
        Exchange(ar, valueB);
        SetDisplayValueB(valueB);
    }
    if (v > 9) {
        Exchange(ar, m_dMaxStep);
        // Kept within the range the step dialog allows: a tiny step from a damaged file would make
        // every tick endless.
        if (!storing) m_dMaxStep = std::isfinite(m_dMaxStep) ? CTimeStepDialog::ClampStep(m_dMaxStep)
                                                             : CTimeStepDialog::kDefaultStep;
    }
    if (v > 10) {
        // Read aside: the anchor-point list is the model's, filled as the model list is entered.
        if (storing) {
            SerializeObList(ar, m_lstAnchor, RUNTIME_CLASS(CGLElement));
        } else {
            m_lstLoadedAnchors.RemoveAll();
            SerializeObList(ar, m_lstLoadedAnchors, RUNTIME_CLASS(CGLElement));
        }
    }
    if (v > 11) Exchange(ar, m_fAutoConnectDistance);
    if (v > 12) Exchange(ar, m_strDateText);
    else m_strDateText = "01/01/1998";
    if (!storing && v >= 14 && v <= 30) {
        int32_t dropped[6];
        for (int32_t& d : dropped) ar >> d;
    }
    COleDateTime start = m_dtStart;
    if (v > 14) Exchange(ar, start);
    else start = COleDateTime(1998, 1, 1, 0, 0, 0);
    if (!storing) SetStartDateTime(start);
    if (v > 15) {
        Exchange(ar, m_strModelName);
        Exchange(ar, m_strModelIdentifier);
        Exchange(ar, m_strModelCode);
    }
    // The document takes the objects of its header lists, also those read before a read fails.
    auto exchangeHeaderList = [&](CObList& list) {
        if (storing) return SerializeObList(ar, list);
        try {
            SerializeObList(ar, list);
        } catch (...) {
            KeepHeaderObjects(ar, list);
            throw;
        }
        KeepHeaderObjects(ar, list);
    };
    if (v > 16) exchangeHeaderList(m_lstObjectsC);
    if (v > 17) {
        Exchange(ar, m_nRunLength);
        if (!storing) m_spanRunLength = COleDateTimeSpan(m_nRunLength / 86400.0);
    }
    if (v > 18) {
        for (CArrayT<double>* a :
             {&m_aFloorLength, &m_aFloorWidth, &m_aFloorElevation, &m_aFloorCenterX, &m_aFloorCenterY})
            SerializeValueArray(ar, *a);
        SerializeValueArray(ar, m_aFloorShown);
        for (CArrayT<float>* a : {&m_aFloorRed, &m_aFloorGreen, &m_aFloorBlue}) SerializeValueArray(ar, *a);
    }
    if (v > 19) {
        exchangeHeaderList(m_lstObjectsD);
        exchangeHeaderList(m_lstObjectsE);
    }
    if (v > 20) {
        Exchange(ar, m_nStepSelection[0]);
        Exchange(ar, m_nStepSelection[1]);
    }
    if (v > 21) Exchange(ar, m_nStepSelection[2]);
    if (v > 22) SerializeValueArray(ar, m_aDisplayColors);
    if (v > 23) {
        int limit = m_nUndoLimit;
        Exchange(ar, limit);
        if (!storing) SetUndoLimit(limit);
    }
    if (v > 24) Exchange(ar, m_nOptionIntC);
    if (v > 25) Exchange(ar, m_strDeviceLibraryFolder);
    if (v > 26) m_pParametersOfILM->Serialize(ar);
    int floors = storing ? m_nFloorCount : m_aFloorLength.GetSize();
    if (v > 27) {
        if (storing) {
            ar << int32_t(m_nFloorCount);
        } else {
            floors = ReadCheckedCount(ar, kMaxFloors, 0, "floor");
            if (floors < 1) CArchive::Throw(CArchiveException::badCount, "floor count 0");
        }
        SerializeValueArray(ar, m_aFloorRefresh);
    }
    if (v > 28) {
        try {
            SerializeObArray(ar, m_aObjectsF);
        } catch (...) {
            KeepHeaderObjects(ar, m_aObjectsF);
            throw;
        }
        if (!storing) KeepHeaderObjects(ar, m_aObjectsF);
    }
    if (v > 29) {
        Exchange(ar, m_nOptionIntD);
        Exchange(ar, m_strOptionTextD);
    }
    if (v > 30) {
        if (storing) {
            // The state of each of the document's views; without views (headless) the records
            // read are written back.
            if (!m_pHost->WriteViewStates(ar)) {
                ar << int32_t(m_savedViews.size());
                for (auto& record : m_savedViews) record->Serialize(ar);
            }
        } else {
            m_savedViews.clear();
            int n = ReadCheckedCount(ar, kMaxSavedViews, 80, "view");
            for (int i = 0; i < n; ++i) {
                m_savedViews.push_back(std::make_unique<CViewStateRecord>());
                m_savedViews.back()->Serialize(ar);
            }
        }
    }
    if (v > 31) {
        m_pOrderFileDB->Serialize(ar);
        m_pProductMasterDB->Serialize(ar);
        m_pTrackInfoDB->Serialize(ar);
    }
    if (storing) return;

    // The per-floor tables follow the floor count; files without one keep what their tables hold.
    if (floors < 1) floors = 4;
    if (floors > kMaxFloors) CArchive::Throw(CArchiveException::badCount, "floor count " + std::to_string(floors));
    ResizeFloors(floors);
    for (int i = 0; i < m_aFloorRefresh.GetSize(); ++i) m_aFloorRefresh[i] = 1;
    ClampLoadedCurrentFloor();
    m_pOrderFileDB->SetDocument(this);
    m_pProductMasterDB->SetDocument(this);
    m_pTrackInfoDB->SetDocument(this);
}

void CKorvexDoc::ReadModelList(CArchive& ar) {
    uint32_t n = ar.ReadCount();
    ar.CheckCount(n, 2);
    // Room for the model in the index before its elements are entered. Every element's record
    // takes well over 64 bytes, so a damaged count reserves no more than the file could hold.
    m_index.Reserve(std::min<size_t>(n, ar.GetRemaining() / 64));
    while (n--) {
        auto* element = static_cast<CGLElement*>(ar.ReadObject(RUNTIME_CLASS(CGLElement)));
        // A null entry, an element listed twice or another element's 3DS figure (a damaged file)
        // is not entered again.
        auto* figure = DynamicDownCast<CGL3DSGraphic>(element);
        if (element && !IsInModel(element) && !(figure && figure->IsHeldAsFigure())) EnterElement(element, FALSE);
    }
    // A part another element holds as its own (a movable stock's rack) comes inside its holder's
    // record: a list that names it too is damaged. The holder keeps it; the model does not.
    std::vector<CGLElement*> parts;
    for (CObject* o : m_lstModel)
        if (PartHolder(static_cast<CGLElement*>(o))) parts.push_back(static_cast<CGLElement*>(o));
    if (parts.empty()) return;
    const CString error = FormatString("the model list names %s, which %s holds as a part of its own",
                                       parts.front()->GetName().c_str(), PartHolder(parts.front())->GetName().c_str());
    for (CGLElement* part : parts) UnregisterElement(part);
    CArchive::Throw(CArchiveException::generic, error.str());
}

void CKorvexDoc::AdoptLoadedSelection() {
    // The selection read holds every element once (a damaged file may list one twice).
    m_selectedSet.clear();
    for (POSITION p = m_lstSelection.GetHeadPosition(); p;) {
        POSITION at = p;
        auto* element = static_cast<CGLElement*>(m_lstSelection.GetNext(p));
        if (!element || !m_selectedSet.insert(element).second) m_lstSelection.RemoveAt(at);
    }
    // A device that is the whole selection shows its links, as when it was picked.
    if (m_lstSelection.GetCount() == 1) {
        auto* element = static_cast<CGLElement*>(m_lstSelection.GetHead());
        if (!element->IsGrouped() || m_bEditInGroup) SetConnectionDisplay(element, 1);
    }
}

void CKorvexDoc::OrderAnchorsAs(const CObList& fileOrder) {
    std::vector<CGLElement*> order;
    std::unordered_set<CGLElement*> seen;
    for (CObject* o : fileOrder) {
        auto* element = static_cast<CGLElement*>(o);
        CModelIndex::Entry* entry = element ? m_index.Find(element) : nullptr;
        if (entry && entry->anchor && seen.insert(element).second) order.push_back(element);
    }
    if (order.empty()) return;
    for (CObject* o : m_lstAnchor)
        if (seen.insert(static_cast<CGLElement*>(o)).second) order.push_back(static_cast<CGLElement*>(o));
    m_lstAnchor.RemoveAll();
    for (CGLElement* element : order) m_index.Find(element)->anchor = m_lstAnchor.AddTail(element);
}

void CKorvexDoc::LoadLegacy(CArchive& ar) {
    {
        const FileVersionWhileReading reading(*this, 1);
        ReadModelList(ar);
    }

    InitFileDefaults();
    int32_t added, legacyFormat;
    ar >> added;
    m_nRunningNumber = int(uint32_t(m_nRunningNumber) + uint32_t(added));
    ar >> m_dtClock >> m_strTimeText >> m_dtElapsedWall >> m_strElapsedText >> m_bFixedInterval >> m_bRealTime >>
        legacyFormat;
    m_bClockTextsStale = m_bElapsedTextStale = false;
    for (float& c : m_fGridColor) ar >> c;
    ar >> m_dGridInterval;
    for (float& c : m_fBackgroundColor) ar >> c;
    ar >> m_nCurrentFloor;
    uint8_t dropped[41 * 4];
    ar.ReadExact(dropped, sizeof dropped);
    if (legacyFormat > 0) {
        SerializeOwnedObList(ar, m_lstLegacyViewpoints1);
        SerializeOwnedObList(ar, m_lstLegacyViewpoints2);
    }
    ClampLoadedCurrentFloor();
}

void CKorvexDoc::ClampLoadedCurrentFloor() {
    if (m_nCurrentFloor >= 0 && m_nCurrentFloor < m_nFloorCount) return;
    const int read = m_nCurrentFloor;
    m_nCurrentFloor = read < 0 ? 0 : m_nFloorCount - 1;
    LogInfo(FormatString("The current floor %d of the file lies outside its %d floors; floor %d is used.", read,
                         m_nFloorCount, m_nCurrentFloor));
}

// ---- Loading and saving as a whole -------------------------------------------------------------

void CKorvexDoc::AdoptLoadedElements(const CElementLoadTracker& tracker) {
    // Elements whose records failed were deleted: before anything asks an element read what holds
    // it, none keeps pointing to them (also a part that stays outside the model).
    for (CGLElement* element : tracker.GetLiveElements()) element->DropDeletedReferences(tracker);
    tracker.DropUnlistedGroups();
    // Every element read belongs to the model, also one that a damaged or cut file named only
    // from inside another element's record. A movable stock's racks stay its own, but only those it
    // lists: a movable rack that no stock lists would be held by nobody.
    const std::vector<CGLElement*> live = tracker.GetLiveElements();
    std::unordered_set<const CObject*> heldByStocks;
    for (CGLElement* element : live)
        if (IsKindOfClassNamed(element, "CGLMovableStock"))
            for (CObject* o : element->GetLinkList1()) heldByStocks.insert(o);
    for (CGLElement* element : live) {
        if (IsInModel(element)) continue;
        const bool held = IsHeldOutsideModel(element) &&
                          (!IsKindOfClassNamed(element, "CGLMovableRack") || heldByStocks.count(element));
        if (!held) EnterElement(element, FALSE);
    }
    // A load that shows a drawing no element of the model lends shows its own again.
    tracker.SettleBorrowedDrawings([](CGLElement*) { return true; });
    if (tracker.HasDestroyed()) {
        // Elements whose records failed were deleted: nothing may keep pointing to them.
        for (CObject* o : m_lstModel) static_cast<CGLElement*>(o)->DropDeletedReferences(tracker);
        auto scrub = [&tracker](CObList& list) {
            for (POSITION p = list.GetHeadPosition(); p;) {
                POSITION at = p;
                if (tracker.WasDestroyed(list.GetNext(p))) list.RemoveAt(at);
            }
        };
        for (CObList* list : {&m_lstSelection, &m_lstLoadedAnchors, &m_lstObjectsC, &m_lstObjectsD, &m_lstObjectsE,
                              &m_lstPostLoadFixups})
            scrub(*list);
        for (int i = m_aObjectsF.GetUpperBound(); i >= 0; --i)
            if (tracker.WasDestroyed(m_aObjectsF[i])) m_aObjectsF.RemoveAt(i);
        auto scrubViewPoints = [&tracker](CListT<CViewPoint*>& list) {
            for (CViewPoint* vp : list)
                if (vp && tracker.WasDestroyed(vp->m_pCameraElement)) vp->m_pCameraElement = nullptr;
        };
        scrubViewPoints(m_lstLegacyViewpoints1);
        scrubViewPoints(m_lstLegacyViewpoints2);
        for (auto& record : m_savedViews) {
            scrubViewPoints(record->m_listViewpoints);
            scrubViewPoints(record->m_listViewpointPath);
        }
    }
    AdoptLoadedSelection();
    OrderAnchorsAs(m_lstLoadedAnchors);
    m_lstLoadedAnchors.RemoveAll();
}

BOOL CKorvexDoc::LoadFromBytes(const std::vector<uint8_t>& bytes) {
    CArchive ar(CArchive::Borrowed{}, bytes.data(), bytes.size());
    return LoadFromArchive(ar);
}

BOOL CKorvexDoc::LoadFromArchive(CArchive& ar) {
    ar.m_pDocument = this;
    BOOL ok = TRUE;
    {
        CElementLoadTracker tracker;
        try {
            fw::RunWithLargeStack([&] { Serialize(ar); });
        } catch (const CArchiveException& e) {
            ok = FALSE;
            m_strLoadError = e.what();
        } catch (const fw::CodePageError& e) {
            // A text the code page cannot read is a damaged file like any other.
            ok = FALSE;
            m_strLoadError = e.what();
        } catch (const std::bad_alloc&) {
            ok = FALSE;
            m_strLoadError = "not enough memory to read the model";
        } catch (const std::exception& e) {
            // A count or size a record names that the program cannot take is damage too.
            ok = FALSE;
            m_strLoadError = FormatString("damaged model file: %s", e.what());
        }
        m_nFileVersion = kFileVersion;
        AdoptLoadedElements(tracker);
    }
    m_bModified = FALSE;
    if (!ok) {
        // The model opens with what was read; the first save over its file asks first.
        m_bPartiallyLoaded = TRUE;
        // A model file being opened is reported once, by the opening, with the file's name.
        if (!g_openingModelFile) UiMessageBox(m_strLoadError, MB_OK | MB_ICONEXCLAMATION);
    }
    return ok;
}

std::vector<uint8_t> CKorvexDoc::SaveToBytes() {
    CArchive ar;
    ar.m_pDocument = this;
    fw::RunWithLargeStack([&] { Serialize(ar); });
    return ar.TakeBuffer();
}

void CKorvexDoc::OpenLogs(const CString& modelPath, const CString& name) {
    HostLogFolderPrompts prompts(m_pHost);
    CString folder = m_pLogSettings->ResolveLogFolder(modelPath, prompts);
    m_logFiles.Open(folder, name, m_pLogSettings->m_bySimulationLog);
}

BOOL CKorvexDoc::OnNewDocument() {
    OpenLogs(CString(), m_strTitle);
    // The clock at the start date-time, the elapsed wall clock at its origin.
    ResetClock();
    m_bRunning = FALSE;
    return TRUE;
}

BOOL CKorvexDoc::OnOpenDocument(const CString& path) {
    const CString resolved = fw::ResolvePath(path);
    const CString title = fw::GetPathTitle(resolved);
    OpenLogs(resolved, title);
    fw::FileImage bytes;
    if (!bytes.Read(resolved.str())) {
        m_strLoadError = FormatString("Cannot open the file \"%s\".", resolved.c_str());
        UiMessageBox(DescribeModelOpenFailure(path, *this), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_strPathName = resolved;
    m_strTitle = title;
    CArchive ar(CArchive::Borrowed{}, bytes.Data(), bytes.Size());
    {
        struct Opening {
            Opening() { g_openingModelFile = true; }
            ~Opening() { g_openingModelFile = false; }
        } opening;
        LoadFromArchive(ar);
    }
    // A file read only in part: one message names the file and what is wrong with it.
    if (m_bPartiallyLoaded) UiMessageBox(DescribeModelOpenFailure(path, *this), MB_OK | MB_ICONEXCLAMATION);
    m_bRunning = FALSE;
    return TRUE;
}

BOOL CKorvexDoc::OnSaveDocument(const CString& path) {
    const CString resolved = fw::ResolvePath(path);
    if (m_bPartiallyLoaded && !m_strPathName.IsEmpty() && resolved == m_strPathName) {
        CString text = FormatString(
            "The model \"%s\" was read only in part (%s).\nSaving it now replaces the file with the elements that "
            "were read, and the others are lost.\n\nOverwrite the file?",
            resolved.c_str(), m_strLoadError.c_str());
        if (UiMessageBox(text, MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) != IDYES) return FALSE;
        m_bPartiallyLoaded = FALSE;
    }
    // Devices store the file paths they name relative to the folder of the file being written.
    const CString previousPath = m_strPathName;
    m_strPathName = resolved;
    // Written beside the file first, so that a failed write leaves the old file as it was; the
    // bytes go to the file as they are made.
    const std::string temporary = resolved.str() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    bool written = fd >= 0;
    if (written) {
        try {
            CArchive ar(fd);
            ar.m_pDocument = this;
            fw::RunWithLargeStack([&] { Serialize(ar); });
            written = ar.Flush();
        } catch (const CArchiveException& e) {
            ::close(fd);
            std::remove(temporary.c_str());
            m_strPathName = previousPath;
            UiMessageBox(e.what(), MB_OK | MB_ICONEXCLAMATION);
            return FALSE;
        }
        written = (::close(fd) == 0) && written;
    }
    if (!written || std::rename(temporary.c_str(), resolved.c_str()) != 0) {
        std::remove(temporary.c_str());
        m_strPathName = previousPath;
        UiMessageBox(FormatString("Cannot write the file \"%s\".", resolved.c_str()), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    m_bModified = FALSE;
    return TRUE;
}

void CKorvexDoc::OnCloseDocument() {
    m_bRunning = FALSE;
    m_bClosing = TRUE;
    m_pUndoManager->ClearHistory();
    // Carriers give up the loads they hold before anything is deleted.
    for (CObject* o : m_lstModel) static_cast<CGLElement*>(o)->CollectMembers();
    // Each element leaves every list of the document (and the name and number index) as it is
    // deleted; then those queued for deletion outside the model go.
    m_pendingRemovals.clear();
    m_pendingSet.clear();
    ClearWakeTimers();
    while (!m_lstModel.IsEmpty()) DeleteElement(static_cast<CGLElement*>(m_lstModel.GetHead()));
    while (!m_lstDeferred.IsEmpty()) DeleteElement(static_cast<CGLElement*>(m_lstDeferred.GetHead()));
    m_lstSelection.RemoveAll();
    m_selectedSet.clear();
    m_lstStep.RemoveAll();
    m_lstOutline.RemoveAll();
    m_lstAnchor.RemoveAll();
    m_lstDeviceTables.RemoveAll();
    CloseRemovalRound();
    m_stepSlots.clear();
    ++m_nSlotRound;
    m_awakeSlots.clear();
    m_nStepGaps = 0;
    m_fullNumberPrefixes.clear();
    ClearWakeTimers();
    m_index.Clear();
    m_lstLoadedAnchors.RemoveAll();
    m_lstPostLoadFixups.RemoveAll();
    m_lstObjectsC.RemoveAll();
    m_lstObjectsD.RemoveAll();
    m_lstObjectsE.RemoveAll();
    m_aObjectsF.RemoveAll();
}
