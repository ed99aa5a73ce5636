/*
 * Keeps an owned list of picking patterns inside a model element and gives out copies of them by
 * name. AddPattern, Serialize and EditPatterns change the list, FindPattern searches it from the
 * head, and the context menu command reaches EditPatterns through the document's current element.
 * The list holds plain pointers, so the destructor and the reading branch of Serialize delete the
 * patterns themselves.
 */
#include "logic/picking/GLPickingPatternCatalogue.h"

#include "core/ElementContextMenus.h"
#include "core/doc/DeviceCommandRegistry.h"
#include "core/doc/KorvexDoc.h"
#include "logic/picking/PickingPatternInfo.h"
#include "logic/LetteredBoxDrawing.h"
#include "logic/picking/PickingPatternRegistrationDlg.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLPickingPatternCatalogue, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {
// "登录类型(&C)" on the catalogue under the mouse.
const DocumentDeviceCommand kEditPatterns(CGLPickingPatternCatalogue::ID_EDIT_PATTERNS, "登录类型(&C)",
                                          [](CKorvexDoc& doc) {
                                              // With another kind of element current the cast
                                              // gives null and the command does nothing.
                                              if (auto* catalogue =
                                                      DynamicDownCast<CGLPickingPatternCatalogue>(doc.GetCurrentElement()))
                                                  catalogue->EditPatterns();
                                          });

const StringTableEntry kCatalogueStrings[] = {
    {CGLPickingPatternCatalogue::IDS_P_COLOR, "IDS_P_COLOR", "P　色"},
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11483, "IDS_COLOR", "颜色"},
    {11465, "IDS_VISIBLE", "显示"},
};
const StringTableRegistrar kRegisterCatalogueStrings(kCatalogueStrings,
                                                     sizeof(kCatalogueStrings) / sizeof(kCatalogueStrings[0]));

void DeletePatterns(CObList& patterns) {
    while (!patterns.IsEmpty()) delete patterns.RemoveHead();
}
}  // namespace

// The patterns are deleted before the test for a closing document, as they are owned in either
// case. The references held by the group and the parent are taken back only while the document
// stays open; during closing neither element is touched.
CGLPickingPatternCatalogue::~CGLPickingPatternCatalogue() {
    DeletePatterns(m_patterns);
    if (m_pDocument && m_pDocument->IsClosing()) return;
    if (m_bGrouped && m_pGroup) m_pGroup->RemoveReference(this);
    if (m_pParent) m_pParent->RemoveReference(this);
}

int CGLPickingPatternCatalogue::Init() {
    m_nVersion = 1;
    SetDimensions(1.0f, 1.0f, 0.5f);
    SetColor1(0.5f, 0.2f, 0.8f);
    SetColor2(0.5f, 0.8f, 0.5f);
    return 0;
}

void CGLPickingPatternCatalogue::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) {
        m_nVersion = 1;
        ar << int32_t(m_nVersion);
        SerializeOwnedObList(ar, m_patterns, RUNTIME_CLASS(CPickingPatternInfo));
        return;
    }
    int32_t version = 0;
    ar >> version;
    // Reading replaces the present patterns, which are deleted first because the list owns them.
    // The version just read has to be consumed to reach the patterns but decides nothing.
    DeletePatterns(m_patterns);
    SerializeOwnedObList(ar, m_patterns, RUNTIME_CLASS(CPickingPatternInfo));
}

void CGLPickingPatternCatalogue::Draw(DrawingView* view, int showAll, int solid) {
    DrawLetteredFloorBox(this, view, showAll, solid, "P");
}

int CGLPickingPatternCatalogue::EditProperties() {
    return OpenElementSheet(this, "Picking Pattern Catalogue parameters", "Picking Pattern Catalogue",
                            [this](CParameterSheetBuilder& b) {
                                b.ShowSwitch();
                                b.SetDimension1(11448, "IDS_LENGTH", &m_fLength, 1, 0);
                                b.SetDimension2(11449, "IDS_HEIGHT", &m_fHeight, 1, 0);
                                b.SetDimension3(11450, "IDS_WIDTH", &m_fWidth, 1, 0);
                                b.SetColor1(11483, "IDS_COLOR");
                                b.SetColor2(IDS_P_COLOR, "IDS_P_COLOR");
                                b.SetFormCheck1(11465, "IDS_VISIBLE", &m_bVisible);
                            });
}

// The caller fills an object of its own, so no pointer into the list leaves this method; a null
// out merely asks whether the name exists. With two patterns of one name the later one is never
// found.
int CGLPickingPatternCatalogue::FindPattern(const CString& name, CPickingPatternInfo* out) {
    for (CObject* o : m_patterns) {
        auto* pattern = static_cast<CPickingPatternInfo*>(o);
        if (pattern->GetName() != name) continue;
        if (out) out->CopyFrom(*pattern);
        return 1;
    }
    return 0;
}

void CGLPickingPatternCatalogue::AddPattern(CPickingPatternInfo* pattern) {
    // A null pattern is ignored, since FindPattern uses each list entry without testing it.
    if (pattern) m_patterns.AddTail(pattern);
}

void CGLPickingPatternCatalogue::EditPatterns() {
    CPickingPatternRegistrationDlg dialog;
    dialog.SetPatterns(&m_patterns);
    // The dialog gets the list itself, but StorePatterns runs only after OK.
    if (dialog.DoModal() == IDOK) dialog.StorePatterns();
}

void CGLPickingPatternCatalogue::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) {
    ShowElementContextMenu(kContextMenuPopup);
}
