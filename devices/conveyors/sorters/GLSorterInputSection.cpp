#include "devices/conveyors/sorters/GLSorterInputSection.h"

#include <cstdint>

#include "core/ElementUtil.h"
#include "core/InstanceCounters.h"
#include "core/ParameterList.h"
#include "core/doc/AddDeviceTable.h"
#include "core/doc/KorvexDoc.h"
#include "devices/conveyors/sorters/GLCompactSorter.h"
#include "devices/loads/RecordLayout.h"
#include "devices/vehicles/GLTray.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLSorterInputSection, CGLInputSection, VERSIONABLE_SCHEMA | 1)

namespace {
// Command 33219: an input section on the current compact sorter piece; a section the piece does
// not take leaves the model again.
const AddDeviceImmediateCommand kAddSorterInput(
    33219,
    [](CKorvexDoc& doc) {
        CGLElement* piece = doc.GetCurrentElement();
        if (!DynamicDownCast<CGLCompactSorter>(piece)) return;
        CString name;
        const int number = doc.MakeUniqueName(CGLSorterInputSection::kNamePrefix, name);
        auto* section = new CGLSorterInputSection(0.0f, 0.0f, 0.0f, name, number, &doc, piece);
        doc.AddNewElement(section);
        if (!piece->AddInputSection(section)) doc.RemoveElement(section, FALSE);
        else doc.SetModifiedFlag(TRUE);
    },
    [](CKorvexDoc& doc) { return DynamicDownCast<CGLCompactSorter>(doc.GetCurrentElement()) != nullptr; });
}  // namespace

CGLSorterInputSection::CGLSorterInputSection() { SetSorterInputDefaults(); }

CGLSorterInputSection::CGLSorterInputSection(float x, float y, float z, CString name, int number,
                                             CKorvexDoc* document, CGLElement* parent)
    : CGLInputSection(x, y, z + 0.6f, name, number, document, parent) {
    SetSorterInputDefaults();
}

CGLElement* CGLSorterInputSection::CreateInstance() {
    auto* section = new CGLSorterInputSection;
    NameNewElementInstance(section, "CMPTCT_INPUT_SECTION_");
    return section;
}

int CGLSorterInputSection::Init() {
    CGLInputSection::Init();
    SetSorterInputDefaults();
    return 0;
}

void CGLSorterInputSection::SetSorterInputDefaults() {
    m_fLength = m_fWidth = m_fHeight = 0.2f;
    m_fEntrySpace = 0.2f;
    SetColor1(0.4f, 0.4f, 0.9f);
    m_fRotationX = m_fRotationY = m_fRotationZ = 0.0f;
    SetProcessTime(2.0f);
    SetDrawable(0);
    m_nInputMode = kWorkerInput;
    m_fInputAngle = 30.0f;
    m_pInputTarget = nullptr;
}

void CGLSorterInputSection::Serialize(CArchive& ar) {
    CGLInputSection::Serialize(ar);
    if (ar.IsStoring()) {
        ar << int32_t(m_nSorterInputVersion) << int32_t(m_nInputMode) << m_fInputAngle;
        ar.WriteObject(m_pInputTarget);
    } else {
        int32_t version = 0, mode = 0;
        ar >> version >> mode >> m_fInputAngle;
        m_nInputMode = mode;
        m_pInputTarget = ar.ReadObjectOf<CGLElement>();
        SetDocument(RecordDocument(ar));
    }
}

void CGLSorterInputSection::BuildParameterList(CPtrList* list) {
    using C = CGLSorterInputSection;
    CGLInputSection::BuildParameterList(list);
    AddIntParameter(list, "InputMode", &C::GetInputMode, &C::SetInputMode);
    AddFloatParameter(list, "InputAngle", &C::GetInputAngle, &C::SetInputAngle);
}

float CGLSorterInputSection::GetEntrySpace(CGLElement* sender, CGLElement* load) {
    m_pInputTarget = nullptr;
    if (!sender || !load) return 0.0f;
    if (m_nInputMode == kConveyorInput) {
        if (!IsKindOfClassNamed(sender, "CGLConveyer") || load->GetLength() < sender->GetLoadPosition(load))
            return 0.0f;
    } else if (m_nInputMode != kWorkerInput) {
        return 0.0f;
    }
    auto* sorter = DynamicDownCast<CGLCompactSorter>(m_pParent);
    if (!sorter) return 0.0f;
    m_pInputTarget = sorter->FindTrayFor(this, load);
    return m_pInputTarget ? load->GetLength() + 1.0f : 0.0f;
}

BOOL CGLSorterInputSection::AcceptLoad(CGLElement* load) {
    if (!load || !m_pInputTarget) return 0;
    return m_pInputTarget->AcceptLoad(load);
}

void CGLSorterInputSection::RemoveReference(CGLElement* element) {
    if (element && element == m_pInputTarget) m_pInputTarget = nullptr;
    CGLInputSection::RemoveReference(element);
}
