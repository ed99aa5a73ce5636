/*
 * Passes loads straight on to the next device and, separately, steers loads that stand on a linked
 * device. The watch runs in UpdateStep: it finds the linked device, compares the barcode of each
 * load there and sets the destination according to IsManAvailable. With no link or no destination
 * text the reader falls asleep, and the setters and AddNamedLink2 wake it. The worker is kept by
 * name and looked up at every check, so no pointer to him can go stale.
 */
#include "wms/GLBarcodeReader.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/NamedElementMapRecord.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "gfx/BoxPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"
#include "worker/figures/GLAnimateMan3.h"

KX_IMPLEMENT_SERIAL(CGLBarcodeReader, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kReaderStrings[] = {
    {11448, "IDS_LENGTH", "长度"},  {11449, "IDS_HEIGHT", "高度"}, {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"}, {11483, "IDS_COLOR", "颜色"},  {11587, "IDS_COLOR2", "颜色2"},
};
const StringTableRegistrar kReaderStringsRegistrar(kReaderStrings, sizeof(kReaderStrings) / sizeof(kReaderStrings[0]));

}  // namespace

CGLBarcodeReader::CGLBarcodeReader() { CGLBarcodeReader::Init(); }

CGLBarcodeReader::~CGLBarcodeReader() {
    // While the document is closing, the reader touches neither the load nor the parent.
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    if (m_pLoad) {
        CObList held{10};
        held.AddTail(m_pLoad);
        // Cleared before the removal, so the reader no longer refers to the load while it is being
        // taken out of the model.
        m_pLoad = nullptr;
        RemoveListedElements(m_pDocument, held, TRUE);
    }
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLBarcodeReader::Init() {
    m_nVersion = 2;
    m_strManName.Empty();
    m_strWatchedBarcode.Empty();
    m_strDestinationText.Empty();
    m_fColor1R = 0.0f, m_fColor1G = 0.8f, m_fColor1B = 0.0f;
    m_fColor2R = 0.2f, m_fColor2G = 0.2f, m_fColor2B = 0.2f;
    SetXRotation(0.0f), SetYRotation(0.0f), SetZRotation(0.0f);
    SetDimensions(0.2f, 0.2f, 0.7f);  // a post: 0.2 m long and wide, 0.7 m high
    return 0;
}

// ---- Hand-over and watch -------------------------------------------------------------------------

BOOL CGLBarcodeReader::AcceptLoad(CGLElement* load) {
    // Refuses the load when the power is off or no next device is set; GetEntrySpace reports 0 in
    // the same two cases, so both give a sender the same picture.
    if (!m_bPower || !m_pNextDevice || !load) return 0;
    if (m_pDocument) m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    return m_pNextDevice->AcceptLoad(load) ? 1 : 0;
}

float CGLBarcodeReader::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    if (!m_bPower || !m_pNextDevice) return 0.0f;
    return m_pNextDevice->GetEntrySpace(sender, load);
}

// The loop body returns on its first pass, so only one link counts. With several links, the map's
// own iteration order decides which one.
CGLElement* CGLBarcodeReader::GetWatchedDevice() {
    CString name;
    void* linked = nullptr;
    for (POSITION pos = m_mapNamed2.GetStartPosition(); pos;) {
        m_mapNamed2.GetNextAssoc(pos, name, linked);
        return static_cast<CGLElement*>(linked);
    }
    return nullptr;
}

BOOL CGLBarcodeReader::IsManAvailable(CGLElement* load) {
    CGLElement* found = m_pDocument ? m_pDocument->FindElementByName(m_strManName) : nullptr;
    // A name that is not found and an element of another class both give null here, and so count
    // as no worker available.
    auto* man = DynamicDownCast<CGLAnimateMan3>(found);
    if (!man) return FALSE;
    const int state = man->GetMotionState();
    if (state == CGLAnimateMan3::kIdle || state == CGLAnimateMan3::kWalkHome) return TRUE;
    // A worker already on his way to this load still counts as available; otherwise its
    // destination would switch to UNKNOWN as soon as he set out. With a null load only the two
    // free states count.
    return load && man->GetFetchLoad() == load ? TRUE : FALSE;
}

BOOL CGLBarcodeReader::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (!m_bPower) return 0;
    CGLElement* watched = GetWatchedDevice();
    // Needs both a link and a destination. The setters for barcode, destination and worker name,
    // as well as AddNamedLink2, call WakeUp, so a later change starts the watch again.
    if (!watched || m_strDestinationText.IsEmpty()) {
        // Nothing to route until a device is linked or a destination is given.
        FallAsleep();
        return 1;
    }
    CObList* loads = watched->GetChildList();
    // A device without a child list gives a null position, and the loop is skipped.
    for (POSITION pos = loads ? loads->GetHeadPosition() : nullptr; pos;) {
        auto* load = static_cast<CGLElement*>(loads->GetNext(pos));
        if (!load || load->GetBarcode() != m_strWatchedBarcode) continue;
        // Decided anew for each load at every step. If the worker is fetching one of two loads
        // with the watched barcode, that one keeps the destination and the other gets UNKNOWN
        // until he is free.
        load->SetDestination(IsManAvailable(load) ? m_strDestinationText : CString(kUnknown));
    }
    return 1;
}

void CGLBarcodeReader::AddNamedLink2(CGLElement* element) {
    WakeUp();
    CGLElement::AddNamedLink2(element);
}

void CGLBarcodeReader::RemoveReference(CGLElement* element) {
    // Without this, the destructor would later try to remove a load that is already gone.
    if (element && element == m_pLoad) m_pLoad = nullptr;
    CGLElement::RemoveReference(element);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLBarcodeReader::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        // Takes the entry out of the live map too, not just out of the record.
        m_mapNamed2.RemoveKey(kUnknown);
        ar << int32_t(m_nVersion) << m_strWatchedBarcode << m_strDestinationText << m_strManName;
        WriteNamedElementMap(ar, m_mapNamed2);
        return;
    }
    int32_t version = 0;
    ar >> version >> m_strWatchedBarcode >> m_strDestinationText >> m_strManName;
    // The version read is used only for the test below; the reader keeps 2 because saving writes
    // the version 2 layout.
    m_nVersion = 2;
    // A version 1 record ends here, and reading on would consume data that belongs to whatever
    // follows.
    if (version <= 1) return;
    ReadNamedElementMap(ar, this);
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLBarcodeReader::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    // Bound to the setter that wakes the reader, as are the two parameters below, so a change made
    // through the list also restarts a sleeping watch.
    AddStringParameter(list, "BarCode", &CGLBarcodeReader::GetBarcode, &CGLBarcodeReader::SetWatchedBarcode);
    AddStringParameter(list, "Destination", &CGLBarcodeReader::GetDestinationText,
                       &CGLBarcodeReader::SetDestinationText);
    AddStringParameter(list, "ManName", &CGLBarcodeReader::GetManName, &CGLBarcodeReader::SetManName);
}

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLBarcodeReader::Draw(DrawingView* view, int showAll, int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // Tags what is drawn next with the element number, so that OpenGL selection can tell which
        // element was hit.
        glLoadName(GLuint(GetElementNumber()));
        // The reader is a frame: its outline only, from its corner on the floor.
        DrawCornerBox(m_fLength, m_fHeight, m_fWidth, 0);
    }
    // Outside the if, so it relies on the prologue having pushed the matrix even when it answers
    // false.
    glPopMatrix();
}

CGLElement* CGLBarcodeReader::CreateInstance() {
    auto* reader = new CGLBarcodeReader;
    NameNewInstance(reader, "CGLBarcodeReader", kNamePrefix);
    return reader;
}


void CGLBarcodeReader::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kTimerCounterPopup);
}

int CGLBarcodeReader::EditProperties() {
    // The rows work on the reader's members by address, so the reader must exist for as long as
    // the sheet uses them.
    return OpenElementSheet(this, "BarcodeReader", "BarcodeReader", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetParameter9(0, "Barcode", &m_strWatchedBarcode);
        b.SetParameter10(0, "Destination", &m_strDestinationText);
        b.SetParameter11(0, "Man", &m_strManName);
    });
}
