#include "comm/GLHTCommManager.h"

#include <GL/gl.h>

#include "comm/HTTelegrams.h"
#include "core/CommonParameters.h"
#include "core/ElementContextMenus.h"
#include "core/ElementDrawHelpers.h"
#include "core/ParameterList.h"
#include "fw/Archive.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

KX_IMPLEMENT_SERIAL(CGLHTCommManager, CGLElement, VERSIONABLE_SCHEMA | 1)

namespace {

constexpr UINT kStrEquipmentNumber = 11689;
constexpr UINT kStrNegativeAnswer = 12327;

const StringTableEntry kSheetStrings[] = {
    {11448, "IDS_LENGTH", "长度"},
    {11449, "IDS_HEIGHT", "高度"},
    {11450, "IDS_WIDTH", "宽度"},
    {11465, "IDS_VISIBLE", "显示"},
    {11483, "IDS_COLOR", "颜色"},
    {11488, "IDS_BARCODE", "条形码"},
    {kStrEquipmentNumber, "IDS_EQUIPMENTNUMBER", "装置No."},
    {kStrNegativeAnswer, nullptr, "受到了否定应答。请重新启动\n"},
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

}  // namespace

CGLHTCommManager::CGLHTCommManager() { CGLHTCommManager::Init(); }

int CGLHTCommManager::Init() {
    m_fColor1R = 0.8f, m_fColor1G = 0.6f, m_fColor1B = 0.3f;
    m_fLength = 2.0f, m_fWidth = 0.4f, m_fHeight = 0.7f;
    m_strEquipmentNumber = ht::kDefaultEquipment;
    m_strEquipmentMaxCount = ht::kDefaultMaxCount;
    m_fWorldX = m_fWorldY = m_fWorldZ = 0.0f;
    SetupPool3(m_strEquipmentNumber, m_strEquipmentMaxCount);
    return 1;
}

void CGLHTCommManager::Serialize(CArchive& ar) {
    if (ar.IsLoading()) m_pCurrent = nullptr;  // the pools are read anew
    CGLCommunicationManager::Serialize(ar);
}

BOOL CGLHTCommManager::Reset() {
    // Every worker gives its terminal up.
    m_pCurrent = nullptr;
    ClearPool(3);
    SetupPool3(m_strEquipmentNumber, m_strEquipmentMaxCount);
    return 1;
}

void CGLHTCommManager::BuildParameterList(CPtrList* list) {
    using C = CGLHTCommManager;
    CGLElement::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    RemoveFormParameter(list);
    RemovePowerParameter(list);
    AddStringParameter(list, "SouchiNO", &C::GetEquipmentNumber, &C::SetEquipmentNumber);
    AddStringParameter(list, "SouchiOiNO", &C::GetEquipmentMaxCount, &C::SetEquipmentMaxCount);
    AddFloatParameter(list, "XWorldPosition", &C::GetWorldPositionX, &C::SetWorldPositionX);
    AddFloatParameter(list, "YWorldPosition", &C::GetWorldPositionY, &C::SetWorldPositionY);
    AddFloatParameter(list, "ZWorldPosition", &C::GetWorldPositionZ, &C::SetWorldPositionZ);
    AddStringParameter(list, "BarCode", &CGLElement::GetBarcode, &CGLElement::SetBarcode);
}

int CGLHTCommManager::EditProperties() {
    return OpenElementSheet(this, "HTCommManager", "HTCommManager", [this](CParameterSheetBuilder& b) {
        b.SetCodeText(11488, "IDS_BARCODE", &m_strBarcode);
        AddBoxSheetRows(b, &m_fLength, &m_fHeight, &m_fWidth, &m_bVisible);
        b.SetParameter9(kStrEquipmentNumber, "IDS_EQUIPMENTNUMBER", &m_strEquipmentNumber);
        // The maximum count's label stands as it is.
        b.SetParameter10(0, "Equipment Max OI", &m_strEquipmentMaxCount);
    });
}

int CGLHTCommManager::ApplyProperties() {
    CGLElement::ApplyProperties();
    SetupPool3(m_strEquipmentNumber, m_strEquipmentMaxCount);
    return 1;
}

void CGLHTCommManager::GetContextMenu(DrawingView* /*view*/, int /*x*/, int /*y*/) { ShowElementContextMenu(kPopup); }

void CGLHTCommManager::Draw(DrawingView* view, int showAll, int solid) {
    DrawFloorBoxElement(this, view, showAll, solid);
}
