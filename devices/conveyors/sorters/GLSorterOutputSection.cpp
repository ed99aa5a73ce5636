#include "devices/conveyors/sorters/GLSorterOutputSection.h"

#include <cstdint>

#include "core/InstanceCounters.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/loads/RecordLayout.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLSorterOutputSection, CGLOutputSection, VERSIONABLE_SCHEMA | 1)

namespace {
// Command 33220: an output section on the current compact sorter piece; a section the piece does
// not take leaves the model again.
const AddDeviceImmediateCommand kAddSorterOutput(
    33220,
    [](CKorvexDoc& doc) {
        CGLElement* piece = doc.GetCurrentElement();
        if (!DynamicDownCast<CGLCompactSorter>(piece)) return;
        CString name;
        const int number = doc.MakeUniqueName(CGLSorterOutputSection::kNamePrefix, name);
        auto* section = new CGLSorterOutputSection(0.0f, 0.0f, 0.0f, name, number, &doc, piece);
        doc.AddNewElement(section);
        if (!piece->AddOutputSection(section)) doc.RemoveElement(section, FALSE);
        else doc.SetModifiedFlag(TRUE);
    },
    [](CKorvexDoc& doc) { return DynamicDownCast<CGLCompactSorter>(doc.GetCurrentElement()) != nullptr; });
}  // namespace

CGLSorterOutputSection::CGLSorterOutputSection() { SetSorterOutputDefaults(); }

CGLSorterOutputSection::CGLSorterOutputSection(float x, float y, float z, CString name, int number,
                                               CKorvexDoc* document, CGLElement* parent)
    : CGLOutputSection(x, y, z + 0.6f, name, number, document, parent) {
    SetSorterOutputDefaults();
}

CGLElement* CGLSorterOutputSection::CreateInstance() {
    auto* section = new CGLSorterOutputSection;
    NameNewElementInstance(section, "CMPTCT_OUTPUT_SECTION_");
    return section;
}

void CGLSorterOutputSection::SetSorterOutputDefaults() {
    m_fLength = m_fWidth = m_fHeight = 0.2f;
    m_fEntrySpace = 0.2f;
    SetProcessTime(2.0f);
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    SetColor1(0.8f, 0.6f, 0.3f);
    SetDrawable(0);
}

void CGLSorterOutputSection::Serialize(CArchive& ar) {
    CGLOutputSection::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nSorterOutputVersion);
    } else {
        int32_t version = 0;
        ar >> version;
        SetDocument(RecordDocument(ar));
    }
}

BOOL CGLSorterOutputSection::AcceptLoad(CGLElement* load) {
    if (!load || !m_pNextDevice) return 0;
    return m_pNextDevice->AcceptLoad(load);
}

float CGLSorterOutputSection::GetEntrySpace(CGLElement* /*sender*/, CGLElement* load) {
    return m_pNextDevice ? m_pNextDevice->GetEntrySpace(this, load) : 0.0f;
}

BOOL CGLSorterOutputSection::UpdateStep(float /*dt*/, BOOL /*logFlag*/, CGLElement* /*source*/) {
    FallAsleep();
    return 1;
}
