// The cage stations' property sheets, and confirming them.
#include "devices/stations/CageStationParts.h"
#include "devices/stations/GLCageInput.h"
#include "devices/stations/GLCageOutput.h"
#include "devices/stations/GLCageStation.h"
#include "devices/stations/GLCageStation2.h"
#include "fw/ui/StringTable.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"

namespace {

const StringTableEntry kSheetStrings[] = {
#include "devices/stations/CageStationSheetStrings.inc"
};
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

// The rows both sheets begin with: size and the three colours.
void AddSizeAndColourRows(CParameterSheetBuilder& b, float* length, float* height, float* width) {
    b.ShowSwitch();
    b.SetDimension1(11448, "IDS_LENGTH", length, 1, 0);
    b.SetDimension2(11449, "IDS_HEIGHT", height, 1, 0);
    b.SetDimension3(11450, "IDS_WIDTH", width, 1, 0);
    b.SetColor1(11483, "IDS_COLOR");
    b.SetColor2(0, "Input");
    b.SetColor3(0, "Output");
}

// The rows both sheets have after their forms: visibility, the arrow and the target count.
void AddVisibleArrowCountRows(CParameterSheetBuilder& b, int* visible, int* arrow, int* count) {
    b.SetFormCheck2(11465, "IDS_VISIBLE", visible);
    b.SetFormCheck3(11459, "IDS_ARROW", arrow);
    b.SetParameter1(11536, "IDS_PALLETIZE_NO", count);
}

} // namespace

int CGLCageStation::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "CageStation", "CageStation", [this](CParameterSheetBuilder& b) {
        m_nSheetDepalletize = m_bPalletize ? 0 : 1;
        AddSizeAndColourRows(b, &m_fLength, &m_fHeight, &m_fWidth);
        AddVisibleArrowCountRows(b, &m_bVisible, &m_bDisplayFlag2, &m_nTargetCount);
        b.SetSelect1(&m_nSheetDepalletize, 0, "Palletize/Depalletize", 0, "Palletize", 0, "Depalletize");
        b.SetSelect2With3(&m_nNyukoFunction, 0, "Nyuko/syuko", 0, "Nyuko", 0, "Syuko", 0, "karioki");
    });
}

int CGLCageStation::ApplyProperties() {
    WakeUp();
    m_bPalletize = m_nSheetDepalletize == 0 ? 1 : 0;
    if (m_nNyukoFunction == kSyuko) m_nKubun = 2;
    ApplyCagePartsSheet(this, m_pInputPart, m_pOutputPart);
    m_bModified = 1;
    return 1;
}

int CGLCageStation2::EditProperties() {
    WakeUp();
    return OpenElementSheet(this, "CageStation2", "Cage Station2", [this](CParameterSheetBuilder& b) {
        AddSizeAndColourRows(b, &m_fLength, &m_fHeight, &m_fWidth);
        b.SetForm1(&m_nPalletForm);
        b.AddForm1Item1(12166, "IDS_CHUTE");
        b.AddForm1Item2(11464, "IDS_JUST_BOXES");
        b.AddForm1Item3(12167, "IDS_ENTER_WH");
        b.AddForm1Item4(12168, "IDS_CHUTE2");
        AddVisibleArrowCountRows(b, &m_bVisible, &m_bDisplayFlag2, &m_nTargetCount);
        b.SetSelect1(&m_nNyukoFunction, 12169, "IDS_CHUTE_JUST_BOX", 12166, "IDS_CHUTE", 11464, "IDS_JUST_BOXES");
    });
}

int CGLCageStation2::ApplyProperties() {
    WakeUp();
    static const int kForms[4] = {5, 4, 0, 6};
    if (m_pLoad && m_nPalletForm >= 0 && m_nPalletForm < 4) m_pLoad->SetForm(kForms[m_nPalletForm]);
    ApplyCagePartsSheet(this, m_pInputPart, m_pOutputPart);
    m_bModified = 1;
    return 1;
}
