/*
 * Passes loads on to the next device, exchanging their length and width on the way. GetEntrySpace
 * answers for the turned load and AcceptLoad hands it over; both turn the load itself rather than
 * a copy, so a path that does not hand it over has to turn it back. The record adds a single
 * integer to the base part.
 */
#include "custom/ksv/GLKSVDevice1.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementRoutines.h"
#include "core/ElementUtil.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLKSVDevice1, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kDeviceStrings[] = {
    {11480, "IDS_PART_LENGTH", "长度"}, {11481, "IDS_PART_HEIGHT", "高度"}, {11482, "IDS_PART_WIDTH", "宽度"},
    {11540, "IDS_MAIN_COLOR", "基本颜色"}, {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kDeviceStringsRegistrar(kDeviceStrings, sizeof(kDeviceStrings) / sizeof(kDeviceStrings[0]));

// Exchanges the load's length and width.
void TurnFootprint(CGLElement* load) {
    const float length = load->GetLength();
    const float width = load->GetWidth();
    load->SetLength(width);
    load->SetWidth(length);
}

}  // namespace

CGLKSVDevice1::CGLKSVDevice1() { CGLKSVDevice1::Init(); }

CGLKSVDevice1::~CGLKSVDevice1() {
    if (!m_pDocument || m_pDocument->IsClosing()) return;
    if (m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLKSVDevice1::Init() {
    m_nSpare = 1;
    SetDimensions(0.4f, 0.4f, 0.3f);
    m_fColor1R = 0.4f, m_fColor1G = 0.6f, m_fColor1B = 0.2f;
    return 0;
}

// ---- Hand-over -----------------------------------------------------------------------------------

float CGLKSVDevice1::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    // Zero means no room. AcceptLoad refuses in the same two cases, without power or without a
    // next device.
    if (!m_bPower || !m_pNextDevice) return 0.0f;
    if (!load) return m_pNextDevice->GetEntrySpace(sender, nullptr);
    TurnFootprint(load);
    const float space = m_pNextDevice->GetEntrySpace(sender, load);
    // The question must leave no trace on the load, which has not been handed over yet, so the
    // turn is undone before the answer goes back.
    TurnFootprint(load);
    return space;
}

BOOL CGLKSVDevice1::AcceptLoad(CGLElement* load) {
    if (!m_bPower || !m_pNextDevice || !load) return 0;
    TurnFootprint(load);
    // The length tested is the former width: a load 1.2 long and 0.8 wide needs more than 0.4 of
    // space here. The comparison is strict, so exactly 0.4 is refused.
    if (load->GetLength() * 0.5f < m_pNextDevice->GetEntrySpace(this, load)) {
        if (m_pDocument)
            m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
        // A load the next device refuses after all stays with its sender as it came.
        if (m_pNextDevice->AcceptLoad(load)) return 1;
    }
    // Both refusals end here, too little space and a no from the next device. A second exchange
    // restores the footprint exactly.
    TurnFootprint(load);
    return 0;
}

BOOL CGLKSVDevice1::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL powered = CGLElement::UpdateStep(dt, logFlag, source);
    // A step that comes with a source leaves the sleep state alone; the answer is the base's in
    // both cases.
    if (!source) FallAsleep();
    return powered;
}

// ---- Record and parameters -----------------------------------------------------------------------

void CGLKSVDevice1::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nSpare);
        return;
    }
    // The stored value is dropped, but it has to be read so that the archive stands at the start
    // of whatever follows. m_nSpare is not touched by reading.
    int32_t skipped = 0;
    ar >> skipped;
}

void CGLKSVDevice1::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
}

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLKSVDevice1::Draw(DrawingView* view, int showAll, int solid) {
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        // OpenGL selection mode reports this name for what is drawn next, which ties a picked
        // shape to the element's number.
        glLoadName(GLuint(GetElementNumber()));
        const float l = m_fLength, h = m_fHeight, w = m_fWidth;
        DrawFloorBox(l, h, w, solid);
        // Side blocks across the two long sides and the two ends.
        const float blocks[4][4] = {
            {0.0f, w / 2, l / 2, w / 4}, {0.0f, -w / 2, l / 2, w / 4},
            {l / 2, 0.0f, l / 4, w / 2}, {-l / 2, 0.0f, l / 4, w / 2},
        };
        // A row is x offset, z offset, length and width. For a length of 0.4 and a width of 0.3
        // the first block is 0.2 by 0.075, moved 0.15 along z.
        for (const auto& b : blocks) {
            glPushMatrix();
            glTranslatef(b[0], 0.0f, b[1]);
            DrawFloorBox(b[2], h, b[3], solid);
            glPopMatrix();
        }
    }
    // The pop stands outside the condition, so it runs for either result of the prologue, whose
    // push it balances.
    glPopMatrix();
}

CGLElement* CGLKSVDevice1::CreateInstance() {
    auto* device = new CGLKSVDevice1;
    NameNewInstance(device, "CGLKSVDevice1", kNamePrefix);
    return device;
}

void CGLKSVDevice1::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartSourcePopup);
}

int CGLKSVDevice1::EditProperties() {
    return OpenElementSheet(this, "KSV Device 1", "KSV Device 1", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fHeight, 1, 0);
        b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fWidth, 1, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    });
}
