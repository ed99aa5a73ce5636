// The sorting temporary-placement area.
#include "devices/buffers/GLShiwakeKarioki.h"

#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"
#include "fw/StringMapObject.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLShiwakeKarioki, CGLKarioki, VERSIONABLE_SCHEMA | 1)

namespace {

const AddDeviceOperation kAddShiwakeKarioki(33266, [](const AddDevicePlacement& p) -> CGLElement* {
    return new CGLShiwakeKarioki(p.x, p.y, p.z, p.name, p.number, p.document);
});

} // namespace

CGLShiwakeKarioki::CGLShiwakeKarioki() { CGLShiwakeKarioki::Init(); }

CGLShiwakeKarioki::CGLShiwakeKarioki(float x, float y, float z, CString name, int number, CKorvexDoc* document)
    : CGLKarioki(x, y, z, name, number, document) {
    CGLShiwakeKarioki::Init();
}

// Sets only this kind's own values and does not call the area's Init, so the constructors depend
// on the CGLKarioki constructor having run first.
int CGLShiwakeKarioki::Init() {
    m_nShiwakeVersion = kShiwakeVersion;
    SetColor1Red(0.8f);
    m_strDataFileName = ".\\shiwake_karioki1.csv";
    return 0;
}

void CGLShiwakeKarioki::Serialize(CArchive& ar) {
    CGLKarioki::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_nShiwakeVersion;
        return;
    }
    ar >> m_nShiwakeVersion;
    if (m_nShiwakeVersion < 2) {
        ar >> m_strDataFileName;
        // Emptied first, so that entries already in the table do not mix with those of the record.
        m_DataTable.RemoveAll();
        SerializeStringToStringMap(ar, m_DataTable);
    }
    // Without this, an area read from a version-1 record would be stored as version 1 with no file
    // name or table behind it, and the next reading would take the bytes that follow for them.
    m_nShiwakeVersion = kShiwakeVersion;
}

int CGLShiwakeKarioki::EditProperties() {
    return OpenElementSheet(this, "shiwake karioki parameters", "Shiwake Karioki", [this](CParameterSheetBuilder& b) {
        AddJobRequestSheetPage(b);
        b.ShowSwitch();
        b.SetLimitCheck(&m_bLimit, 0, nullptr);
        b.SetDataFile(&m_strDataFileName, "csv");  // the sort-code table
        AddSizeAndDirectionRows(b);
        b.SetParameter1(11770, "IDS_MAX_COUNT", &m_nMaxReserveCount);
        AddWorkTextAndColourRows(b);
        // ApplyProperties compares with these, so the size has to be noted before the sheet
        // changes it.
        m_fShiwakeOldWidth = m_fWidth;
        m_fShiwakeOldLength = m_fLength;
        m_fShiwakeOldHeight = m_fHeight;
    });
}

int CGLShiwakeKarioki::ApplyProperties() {
    CGLElement::ApplyProperties();
    m_bModified = 1;
    // The old values are plain copies, so a size left alone compares equal exactly. A length
    // changed from 10 to 12 lays the loads out again with the free places kept; a changed
    // direction alone does not.
    if (m_fWidth != m_fShiwakeOldWidth || m_fLength != m_fShiwakeOldLength || m_fHeight != m_fShiwakeOldHeight)
        RelayoutLoads(0);
    return 1;
}

void CGLShiwakeKarioki::BuildParameterList(CPtrList* list) {
    using S = CGLShiwakeKarioki;
    CGLKarioki::BuildParameterList(list);
    AddStringParameter(list, "DataFileName", &S::GetDataFileNameText, &S::SetDataFileNameText);
    AddFloatParameter(list, "OldWidth", &S::GetOldWidth, &S::SetOldWidth);
    AddFloatParameter(list, "OldLength", &S::GetOldLength, &S::SetOldLength);
    AddFloatParameter(list, "OldHeight", &S::GetOldHeight, &S::SetOldHeight);
}
