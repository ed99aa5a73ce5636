/*
 * A load passes through in a single call: AcceptLoad exchanges its length and width, asks the next
 * device for room and hands it over at once. GetEntrySpace asks the same question without a
 * hand-over. Both rest on TurnLoad being its own inverse, and keep the rule that a load which is
 * not passed on leaves with the dimensions it came with. Nothing about a load is stored here, so
 * the record needs only the element's data and a version.
 */
#include "devices/loads/sinks/GLPartTurn.h"

#include <GL/gl.h>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ElementParamCache.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "propsheet/ElementSheet.h"
#include "text/LogText.h"

KX_IMPLEMENT_SERIAL(CGLPartTurn, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

// Exchanges a load's length and width.
void TurnLoad(CGLElement* load) {
    // The length is saved before it is overwritten. A load of 0.6 by 0.4 becomes 0.4 by 0.6, and a
    // second call restores it.
    const float length = load->GetLength();
    load->SetLength(load->GetWidth());
    load->SetWidth(length);
}

} // namespace

CGLPartTurn::CGLPartTurn() { CGLPartTurn::Init(); }

CGLPartTurn::CGLPartTurn(float x, float y, float z, CString name, int number, CKorvexDoc* document) {
    // Init runs first, because it would otherwise reset the place, number, size and colour set
    // below.
    CGLPartTurn::Init();
    SetPosition(x, y, z);
    SetElementNumberOnly(number);
    SetDimensions(0.4f, 0.4f, 0.3f);
    m_fColor1R = 0.4f, m_fColor1G = 0.6f, m_fColor1B = 0.2f;
    SetDeviceNameEx(name, FALSE);
    SetDocument(document);
}

CGLPartTurn::~CGLPartTurn() {
    // No loads need removing, as none are held; only the parent's reference is dropped, and not
    // while the document is closing.
    if (m_pDocument && !m_pDocument->IsClosing() && m_pParent) m_pParent->RemoveReference(this);
}

int CGLPartTurn::Init() {
    CGLElement::Init();
    m_nVersion = 1;
    return 0;
}

// ---- Loads ---------------------------------------------------------------------------------------

float CGLPartTurn::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    // A missing load, no power or no next device reads as no room at all, so the next device is
    // never asked.
    if (!load || !m_bPower || !m_pNextDevice) return 0.0f;
    // The next device must measure the load as it would arrive, so the load is turned for the
    // question and turned back before returning. The caller's sender is passed on as it came.
    TurnLoad(load);
    const float space = m_pNextDevice->GetEntrySpace(sender, load);
    TurnLoad(load);
    return space;
}

BOOL CGLPartTurn::AcceptLoad(CGLElement* load) {
    if (!load || !m_bPower || !m_pNextDevice) return 0;
    TurnLoad(load);
    const float space = m_pNextDevice->GetEntrySpace(this, load);
    // Half the turned length must be strictly less than the space. A load of 0.6 by 0.4 has a
    // turned length of 0.4, so a space of 0.2 refuses it and 0.25 lets it through.
    if (load->GetLength() / 2.0f >= space) {
        // The sender keeps a refused load, so it has to get its old length and width back.
        TurnLoad(load);
        return 0;
    }
    // The arrival is logged before the hand-over, so anything the next device logs while taking
    // the load comes after it.
    if (m_pDocument)
        m_pDocument->LogElementEvent(EVENT_LEVEL_INFO, EVENT_ARRIVE, this, LogTextArrivedAtHere(load->GetName()));
    const BOOL taken = m_pNextDevice->AcceptLoad(load);
    // The next device can still refuse after the space test, and then the turn is undone. A load
    // that was taken stays turned and is not touched again here.
    if (!taken) TurnLoad(load);
    return taken;
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPartTurn::Serialize(CArchive& ar) {
    if (!UsesCurrentRecordLayout(ar)) {
        // Older files hold the element's legacy record alone.
        if (ar.IsLoading()) {
            // Init must come before the element's record is read, or it would wipe the values just
            // loaded.
            Init();
            if (auto* document = RecordDocument(ar)) SetDocument(document);
        }
        CGLElement::Serialize(ar);
        return;
    }
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 1;
        ar << int32_t(m_nVersion);
        return;
    }
    int32_t version = 0;
    // The field must be read even so, since it moves the archive on to whatever follows this
    // record.
    ar >> version;  // read and not used
    if (auto* document = RecordDocument(ar)) SetDocument(document);
}

// ---- Parameters ----------------------------------------------------------------------------------

void CGLPartTurn::BuildParameterList(CPtrList* list) {
    CGLElement::BuildParameterList(list);
    // The body is drawn in the first colour alone, so the other two are not offered.
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
}

int CGLPartTurn::GetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().GetValueByName(this, name, value);
}

int CGLPartTurn::SetValueByName(CString name, CMessageValue& value) {
    return CElementParamCache::Instance().SetValueByName(this, name, value);
}

// ---- Drawing, creation, menu and sheet -----------------------------------------------------------

void CGLPartTurn::Draw(DrawingView* /*view*/, int /*showAll*/, int solid) {
    PushElementPlacement(this);
    glLoadName(GLuint(GetElementNumber()));
    SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
    ApplySelectionColor();
    const float L = m_fLength, W = m_fWidth, H = m_fHeight;
    // The body, and a piece at the middle of each side (the body drawn again before each).
    const float pieces[4][4] = {{0.0f, W / 2.0f, L / 2.0f, W / 4.0f},
                                {0.0f, -W / 2.0f, L / 2.0f, W / 4.0f},
                                {L / 2.0f, 0.0f, L / 4.0f, W / 2.0f},
                                {-L / 2.0f, 0.0f, L / 4.0f, W / 2.0f}};
    for (const auto& p : pieces) {
        DrawFloorBox(L, H, W, solid);
        // The offset applies to one piece only; without this pair the pieces would drift further
        // with each pass.
        glPushMatrix();
        glTranslatef(p[0], 0.0f, p[1]);
        DrawFloorBox(p[2], H, p[3], solid);
        glPopMatrix();
    }
    glPopMatrix();
}

CGLElement* CGLPartTurn::CreateInstance() {
    // The counter all element classes share: a part turn made after another device continues it.
    const int count = NextElementInstanceCount();
    // Name and number come from the same count, and no document is attached yet.
    return new CGLPartTurn(0.0f, 0.0f, 0.0f, FormatInstanceName(kNamePrefix, count), count, nullptr);
}

void CGLPartTurn::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kPartSourcePopup);
}

int CGLPartTurn::EditProperties() {
    CParameterSheetBuilder* builder = BeginElementSheet(this, "Part Turn", "Part Turn");
    // When no builder is supplied, the call ends without opening a sheet.
    if (!builder) return 1;
    CParameterSheetBuilder& b = *builder;
    b.ShowSwitch();
    b.SetDimension1(11480, "IDS_PART_LENGTH", &m_fLength, 1, 0);
    b.SetDimension2(11481, "IDS_PART_HEIGHT", &m_fHeight, 1, 0);
    b.SetDimension3(11482, "IDS_PART_WIDTH", &m_fWidth, 1, 0);
    b.SetColor1(11540, "IDS_MAIN_COLOR");
    b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
    m_pPropertySheet->CreateModeless(nullptr);
    return 1;
}
