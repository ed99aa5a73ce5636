/*
 * Switches the power of groups of linked devices, one group per channel, when a device asks for
 * it. A request enters through HandlePowerRequest, is weighed in RequestChannelState by the timing
 * rule for its direction, and takes effect in SwitchChannel, which sets every device linked to the
 * channel. Five tables per channel remember device states, pending requests and who caused the
 * last switches; they hold names, not pointers, and go into the record. Channels count from 1
 * while the tables are indexed from 0.
 */
#include "devices/general/GLPowerControler.h"

#include <GL/gl.h>

#include <unordered_set>

#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "core/ProfileDefaults.h"
#include "core/doc/KorvexDoc.h"
#include "core/log/EventLog.h"
#include "devices/general/GeneralDeviceCommon.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "fw/ui/StringTable.h"
#include "fw/ui/UiHost.h"
#include "gfx/FillLevelShapes.h"
#include "gfx/RoundPrimitives.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPowerControler, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/general/PowerControlerSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// Each list holds a name at most once.
void AddName(CStringList& list, const CString& name) {
    if (!list.Find(name)) list.AddTail(name);
}

template <class Keep>
void KeepNamesIf(CStringList& list, Keep keep) {
    // GetNext moves on before the entry is removed, so the walk never continues from a deleted
    // position.
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (!keep(list.GetNext(pos))) list.RemoveAt(at);
    }
}

} // namespace

CGLPowerControler::CGLPowerControler() { CGLPowerControler::Init(); }

CGLPowerControler::~CGLPowerControler() { EmptyTables(); }

// Channel 1 gives "ControlConnect1". Every lookup of a channel's links here goes through this
// name, so it has to match the one the links were made under.
CString CGLPowerControler::ChannelPortName(int channel) { return FormatString("ControlConnect%d", channel); }

int CGLPowerControler::Init() {
    m_nVersion = 1;
    SetDimensions(0.2f, 0.2f, 0.6f);
    m_fColor1R = 0.5f, m_fColor1G = 0.5f, m_fColor1B = 0.1f;
    m_fColor2R = 0.6f, m_fColor2G = 0.0f, m_fColor2B = 0.0f;
    EmptyTables();
    // The connection point sits half-way up.
    m_fOffsetX = 0.0f, m_fOffsetY = m_fHeight / 2.0f, m_fOffsetZ = 0.0f;
    // Zero means that any single request switches the channel, in both directions, and that a
    // reset leaves the power of the devices alone.
    m_nOnTiming = m_nOffTiming = m_nResetMode = 0;
    // Comes last, so that stored defaults can replace the values set above. Holding Ctrl while a
    // controller is created keeps the built-in ones.
    if (!GetUiHost().IsCtrlHeld()) SyncDefaultParameters(0);
    return 0;
}

void CGLPowerControler::EmptyTables() {
    for (int i = 0; i < kChannelCount; ++i) {
        m_ChannelStates[i].RemoveAll();
        m_OnRequests[i].RemoveAll();
        m_OffRequests[i].RemoveAll();
        m_SwitchedOnBy[i].RemoveAll();
        m_SwitchedOffBy[i].RemoveAll();
    }
}

// Mode 1 turns every channel on, mode 2 turns every channel off, and another value switches
// nothing. The tables are emptied in each case, so requests gathered before the reset no longer
// count.
BOOL CGLPowerControler::Reset() {
    for (int channel = 1; channel <= kChannelCount; ++channel) {
        if (m_nResetMode == 1) SwitchChannel(channel, 1);
        else if (m_nResetMode == 2) SwitchChannel(channel, 0);
    }
    EmptyTables();
    return 1;
}

BOOL CGLPowerControler::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    const BOOL on = CGLElement::UpdateStep(dt, logFlag, source) ? 1 : 0;
    // Requests reach the controller directly: its step never has anything to do.
    if (!source) FallAsleep();
    return on;
}

// ---- Requests and switching ----------------------------------------------------------------------

BOOL CGLPowerControler::HandlePowerRequest(CGLElement* requester, int value, int port) {
    if (IsPowerOff() || !requester || port < 1 || port > kChannelCount) return FALSE;
    const int state = value ? 1 : 0;
    // A device asking for the state it has changes nothing.
    if ((requester->GetPower() ? 1 : 0) != state) RequestChannelState(requester, port, state);
    return TRUE;
}

// Expects a channel already checked by the caller and a state of exactly 0 or 1. The lists are
// picked by direction, so one body serves both: for state 1 the on requests are gathered, and
// switchedOtherWayBy names those who last turned the channel off.
void CGLPowerControler::RequestChannelState(CGLElement* device, int channel, int state) {
    const int i = channel - 1;
    const CString name = device->GetName();
    CStringList& requests = state ? m_OnRequests[i] : m_OffRequests[i];
    CStringList& switchedBy = state ? m_SwitchedOnBy[i] : m_SwitchedOffBy[i];
    CStringList& switchedOtherWayBy = state ? m_SwitchedOffBy[i] : m_SwitchedOnBy[i];
    switch (state ? m_nOnTiming : m_nOffTiming) {
    case 0:  // any one
        SwitchChannel(channel, state);
        // The name is kept for the opposite direction, where timing 2 lets only a recorded device
        // switch back.
        AddName(switchedBy, name);
        break;
    case 1: {  // all: every device still in the other state has asked
        // The snapshot is refreshed on each request, because devices may have changed power since
        // the last one. With A and B on, C off and an off request from A, B is still missing and
        // nothing happens. When B asks too, the channel goes off; C is not waited for, as it is
        // off already.
        TakeChannelStates(channel);
        // Added before the check, so that the requester does not count as missing itself.
        AddName(requests, name);
        const CString other = state ? "0" : "1";
        bool everyoneAsked = true;
        CString key, value;
        for (POSITION pos = m_ChannelStates[i].GetStartPosition(); pos && everyoneAsked;) {
            m_ChannelStates[i].GetNextAssoc(pos, key, value);
            if (value == other && !requests.Find(key)) everyoneAsked = false;
        }
        if (everyoneAsked) {
            SwitchChannel(channel, state);
            AddName(switchedBy, name);
            // Requests pile up over several calls and are cleared only once the channel switches,
            // so the next round starts from none.
            requests.RemoveAll();
        }
        break;
    }
    case 2:  // the device that switched it the other way
        // If on timing is 0 and off timing is 2, and A turned the channel on, an off request from
        // B is ignored while one from A works. The whole list is then emptied, so that one entry
        // cannot be used twice. This case records no name of its own.
        if (switchedOtherWayBy.Find(name)) {
            switchedOtherWayBy.RemoveAll();
            SwitchChannel(channel, state);
        }
        break;
    default:
        break;
    }
}

// Stores the live power of each linked device as "1" or "0", the same strings RequestChannelState
// compares with. An existing entry is overwritten, but entries of devices no longer linked are not
// removed here.
void CGLPowerControler::TakeChannelStates(int channel) {
    const CString port = ChannelPortName(channel);
    for (POSITION pos = FindControlLink1(port); pos;) {
        CGLElement* device = GetNextControlLinkElement(port, pos);
        if (device) m_ChannelStates[channel - 1].SetAt(device->GetName(), device->GetPower() ? "1" : "0");
    }
}

// Touches none of the tables; keeping them in step is left to the callers. Devices that already
// have the wanted state are set again as well.
void CGLPowerControler::SwitchChannel(int channel, int state) {
    const CString port = ChannelPortName(channel);
    POSITION pos = FindControlLink1(port);
    // A channel without links ends here, before the log, so it leaves no event.
    if (!pos) return;
    // Logged once for the channel, not once per device, and the text is built only if the document
    // wants such events.
    if (m_pDocument && m_pDocument->WantsEvent(EVENT_DEVICE_DATA))
        m_pDocument->LogElementEvent(EVENT_LEVEL_STATUS, EVENT_DEVICE_DATA, this,
                                     FormatString("Control Num = %d, All Device Power = %s.", channel,
                                                  state ? "On" : "Off"));
    while (pos) {
        CGLElement* device = GetNextControlLinkElement(port, pos);
        if (!device) continue;
        device->SetPower(state);
        // Follows SetPower, so that the device handles the call with its new power state.
        device->OnLoadsMoved();
    }
}

// Drops every name that no longer belongs to a device linked to the channel. Under the "all"
// timing, a leftover name in the other state would be waited for although that device can no
// longer be expected to ask.
void CGLPowerControler::PruneChannelTables(int channel) {
    const int i = channel - 1;
    const CString port = ChannelPortName(channel);
    std::unordered_set<std::string> linked;
    for (POSITION pos = FindControlLink1(port); pos;)
        if (CGLElement* device = GetNextControlLinkElement(port, pos)) linked.insert(device->GetName().str());
    const auto isLinked = [&linked](const CString& name) { return linked.count(name.str()) != 0; };
    // Keys are collected first and removed afterwards, so that the map does not change while it is
    // being walked.
    std::vector<CString> stale;
    CString key, value;
    for (POSITION pos = m_ChannelStates[i].GetStartPosition(); pos;) {
        m_ChannelStates[i].GetNextAssoc(pos, key, value);
        if (!isLinked(key)) stale.push_back(key);
    }
    for (const CString& name : stale) m_ChannelStates[i].RemoveKey(name);
    for (CStringList* list : {&m_OnRequests[i], &m_OffRequests[i], &m_SwitchedOnBy[i], &m_SwitchedOffBy[i]})
        KeepNamesIf(*list, isLinked);
}

// ---- Record --------------------------------------------------------------------------------------

void CGLPowerControler::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    SerializeUnusedVersion(ar, m_nVersion);
    // Clears what is there, so that tables from before the load do not mix with those in the
    // record.
    if (ar.IsLoading()) EmptyTables();
    // The order of the five tables and the number of channels are part of the record format. A
    // different kChannelCount would shift everything read after the tables, beginning with the
    // timings.
    for (int i = 0; i < kChannelCount; ++i) {
        SerializeStringToStringMap(ar, m_ChannelStates[i]);
        SerializeStringList(ar, m_OnRequests[i]);
        SerializeStringList(ar, m_OffRequests[i]);
        SerializeStringList(ar, m_SwitchedOnBy[i]);
        SerializeStringList(ar, m_SwitchedOffBy[i]);
    }
    if (ar.IsStoring()) {
        ar << int32_t(m_nOnTiming) << int32_t(m_nOffTiming) << int32_t(m_nResetMode);
        return;
    }
    // Devices unlinked since the tables were written are forgotten.
    for (int channel = 1; channel <= kChannelCount; ++channel) PruneChannelTables(channel);
    int32_t on = 0, off = 0, reset = 0;
    ar >> on >> off >> reset;
    m_nOnTiming = on;
    m_nOffTiming = off;
    m_nResetMode = reset;
}

// ---- Parameters and defaults ---------------------------------------------------------------------

void CGLPowerControler::BuildGroupedParameterList(CPtrList* list) {
    AddCommonParameters(list);
    // The common size group is removed and built again with length and height only, the two sizes
    // Draw uses. The spelling "Dimention" is the key of the group and must stay the same in both
    // places.
    for (const char* name : {"Dimention", "Color3", "Speed", "BarCode", "Form"}) RemoveParameter(list, name);
    CPtrList* dimension = InsertGroupParameter(list, "Dimention", "")->GetMembers();
    AddLengthParameter(dimension, "Length", &CGLPowerControler::GetLength, &CGLPowerControler::SetLength);
    AddLengthParameter(dimension, "Height", &CGLPowerControler::GetHeight, &CGLPowerControler::SetHeight);
}

float CGLPowerControler::ParseFloat(CString text) { return float(ParseProfileNumber(text)); }

CString CGLPowerControler::FormatFloat(float value) { return FormatProfileFloat(value); }

void CGLPowerControler::SyncDefaultParameters(int write) {
    SyncDefaultSectionThrough(this, write, kIniSection, &CGLPowerControler::WriteDefaultParameters,
                              &CGLPowerControler::ReadDefaultParameters);
}

// One list of keys serves both directions, chosen by the flag in the target, so a key added here
// is both written and read. The timings and the reset mode are not among the defaults.
void CGLPowerControler::SyncDefaultKeys(const ProfileTarget& t) {
    ProfileSyncFloat(t, "Length", this, &CGLPowerControler::GetLength, &CGLPowerControler::SetLength);
    ProfileSyncFloat(t, "Height", this, &CGLPowerControler::GetHeight, &CGLPowerControler::SetHeight);
    ProfileSyncColor1(t, this);
    ProfileSyncColor2(t, this);
}

void CGLPowerControler::WriteDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, true}); }

void CGLPowerControler::ReadDefaultParameters(CString section, CString path) { SyncDefaultKeys({section, path, false}); }

// ---- Drawing, menu and sheet ---------------------------------------------------------------------

void CGLPowerControler::Draw(DrawingView* view, int showAll, int solid) {
    if (PushPlacementAndDrawPrologue(this, view, showAll, solid)) {
        glLoadName(GLuint(GetElementNumber()));
        // The shape is stacked in thirds. For a height of 0.6 the lower cylinder is 0.2 high, the
        // sphere sits at 0.4 and the upper cylinder starts at 0.6, since the second translation
        // adds to the first.
        const float third = m_fHeight / 3.0f;
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawCylinder(m_fLength, third, 12, solid);
        glTranslatef(0.0f, m_fHeight * 2.0f / 3.0f, 0.0f);
        SetGLColor(m_fColor2R, m_fColor2G, m_fColor2B);
        ApplySelectionColor();
        DrawFacetedSphere(third, 24, 10, solid);
        glTranslatef(0.0f, third, 0.0f);
        SetGLColor(m_fColor1R, m_fColor1G, m_fColor1B);
        ApplySelectionColor();
        DrawCylinder(m_fLength, third, 12, solid);
    }
    glPopMatrix();
}

void CGLPowerControler::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

int CGLPowerControler::EditProperties() {
    return OpenElementSheet(this, "Power Controller", "Power Controller", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
        b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
        b.SetColor1(11483, "IDS_COLOR");
        b.SetColor2(11587, "IDS_COLOR2");
        b.SetForm1(&m_nForm);
        b.AddForm1Item1(11478, "IDS_NORMAL");
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        // The order of the three choices carries meaning: they stand for 0, 1 and 2, the values
        // tested in RequestChannelState and, for the reset mode, in Reset. Reordering the rows
        // would change what saved controllers do.
        b.SetSelect1With3(&m_nOnTiming, 12192, "IDS_ON_TIMING", 12193, "IDS_ONE_ON", 12194, "IDS_ALL_ON", 12195,
                          "IDS_FROM_OFF_TO_ON");
        b.SetSelect2With3(&m_nOffTiming, 12196, "IDS_OFF_TIMING", 12197, "IDS_ONE_OFF", 12198, "IDS_ALL_OFF", 12199,
                          "IDS_FROM_ON_TO_OFF");
        b.SetSelect3With3(&m_nResetMode, 12200, "IDS_RESET_CONDUCT", 12201, "IDS_NOT_DO_ANYTHING", 12202,
                          "IDS_MAKE_ALL_ON", 12203, "IDS_MAKE_ALL_OFF");
    });
}
