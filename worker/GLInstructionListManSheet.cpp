// The worker's property sheet: its rows, and what applying it recomputes and passes on.
#include "core/GL3DSGraphic.h"
#include "core/doc/KorvexDoc.h"
#include "fw/ui/StringTable.h"
#include "logic/jobs/GLJobManager.h"
#include "propsheet/ElementSheet.h"
#include "propsheet/GeneralDialog.h"
#include "propsheet/ParameterSheetBuilder.h"
#include "text/DialogSupport.h"
#include "worker/GLInstructionListMan.h"
#include "worker/figures/WorkerFormTable.h"

namespace {
const StringTableEntry kSheetStrings[] = {
#include "worker/WorkerSheetStrings.inc"
};
// Constructed during static initialisation, so the table is handed over without a call from the
// worker's methods. The count is taken from the array and follows the included rows by itself.
const StringTableRegistrar kSheetStringsRegistrar(kSheetStrings, sizeof(kSheetStrings) / sizeof(kSheetStrings[0]));

enum : int { kNoUnit = 0, kLengthUnit = 1, kSpeedUnit = 2, kTimeUnit = 3 };
constexpr int kWithoutFrameFlag = 0x200;
// Rows 1 to 3 of the colour page hold the worker's own three colours, and the indicator takes the
// next one. EditProperties fills this row and ApplyProperties reads it back, so both depend on the
// same index.
constexpr int kIndicatorColorRow = 4;

// The colours the maker models come in, as bytes.
struct FormColors {
    int first[3], second[3], third[3];
};
constexpr FormColors kMakerColors{{217, 215, 219}, {160, 7, 22}, {68, 65, 80}};
constexpr int kForm104FirstColor[3] = {128, 255, 255};

// Maps 0 to 255 onto 0 to 1: 255 gives 1.0 and 128 about 0.502.
float Byte(int value) { return float(value) / 255.0f; }
} // namespace

// Gives forms 100 to 104 their fixed colours and leaves the colours of other forms alone. The form
// comes from GetForm, so a caller has to set the new one first, as ApplyProperties does.
void CGLInstructionListMan::ApplyFormColors() {
    const int form = GetForm();
    if (form < 100 || form > 104) return;
    // Form 104 differs from 100 to 103 in its first colour only.
    const int* first = form == 104 ? kForm104FirstColor : kMakerColors.first;
    SetColor1(Byte(first[0]), Byte(first[1]), Byte(first[2]));
    SetColor2(Byte(kMakerColors.second[0]), Byte(kMakerColors.second[1]), Byte(kMakerColors.second[2]));
    SetColor3(Byte(kMakerColors.third[0]), Byte(kMakerColors.third[1]), Byte(kMakerColors.third[2]));
    if (!m_pPropertySheet) return;
    float* fields[3] = {m_pPropertySheet->m_colorFormPage.m_fColor[1], m_pPropertySheet->m_colorFormPage.m_fColor[2],
                        m_pPropertySheet->m_colorFormPage.m_fColor[3]};
    // The page's rows are filled from the worker's getters, so that the page and the worker agree
    // after the change. Without a sheet only the worker's colours are set.
    const float colours[3][3] = {{GetColor1Red(), GetColor1Green(), GetColor1Blue()},
                                 {GetColor2Red(), GetColor2Green(), GetColor2Blue()},
                                 {GetColor3Red(), GetColor3Green(), GetColor3Blue()}};
    for (int n = 0; n < 3; ++n)
        for (int c = 0; c < 3; ++c) fields[n][c] = colours[n][c];
}

int CGLInstructionListMan::EditProperties() {
    // The check box works on a copy of one bit of the flags. It is refreshed at each opening, and
    // ApplyProperties puts it back into the flags.
    m_bDrawWithoutFrame = (GetFlags() & kWithoutFrameFlag) ? 1 : 0;
    const char* const caption = "Instruction List Man Parameters";
    return OpenElementSheet(this, caption, "InstructionListMan", [this](CParameterSheetBuilder& b) {
        b.ShowSwitch();
        // The rows get the addresses of the worker's members, and ApplyProperties reads its
        // settings from those members.
        b.SetSpeed1(11546, "IDS_WALK_SPEED", &m_fSpeed, kSpeedUnit);
        b.SetSpeed2(239, "IDS_90ROTATION_TIME", &m_fRotationTime, kTimeUnit);
        b.SetCodeText(11684, "IDS_EMPLYEE_ID", &m_strEmployeeCode);
        b.SetDimension2(11698, "IDS_FORK_HEIGHT", &m_fForkHeight, kLengthUnit, 0);
        b.SetDimension3(240, "IDS_SCALEX", &m_fScaleX, kNoUnit, 0);
        b.SetDimension4(241, "IDS_SCALEY", &m_fScaleY, kNoUnit, 0);
        b.SetDimension5(242, "IDS_SCALEZ", &m_fScaleZ, kNoUnit, 0);
        b.SetDimension6(243, "IDS_X_LENGTH", &m_fBoxPosX, kLengthUnit, 0);
        b.SetDimension7(244, "IDS_Y_LENGTH", &m_fBoxPosY, kLengthUnit, 0);
        b.SetDimension8(245, "IDS_Z_LENGTH", &m_fBoxPosZ, kLengthUnit, 0);
        b.SetDimension9(246, "IDS_AVOIDANCE_LENGTH", &m_fAvoidanceLength, kLengthUnit, 0);
        b.SetDataFile1(11812, "IDS_3DS_FILE_INCLUDE", &m_str3DSFileName);
        // The sheet pointer is used without a test, so OpenElementSheet must have set it before it
        // runs this lambda.
        m_pPropertySheet->m_generalPage.m_strDataFileExt = "3ds";
        b.SetDimension11(11813, "IDS_POSITION_X_3DS", &m_f3DSPosX, kLengthUnit, 0);
        b.SetDimension12(11814, "IDS_POSITION_Y_3DS", &m_f3DSPosY, kLengthUnit, 0);
        b.SetDimension13(11815, "IDS_POSITION_Z_3DS", &m_f3DSPosZ, kLengthUnit, 0);
        b.SetDimension14(11817, "IDS_ROTATE_X_3DS", &m_f3DSRotX, kNoUnit, 0);
        b.SetDimension15(11818, "IDS_ROTATE_Y_3DS", &m_f3DSRotY, kNoUnit, 0);
        b.SetDimension16(11819, "IDS_ROTATE_Z_3DS", &m_f3DSRotZ, kNoUnit, 0);
        b.SetColor1(11540, "IDS_MAIN_COLOR");
        b.SetColor2(11541, "IDS_2ND_COLOR");
        b.SetColor3(11551, "IDS_3RD_COLOR");
        CGeneralDialogPage3List& colours = m_pPropertySheet->m_colorFormPage;
        LoadStringOrError(colours.m_strColorLabel[kIndicatorColorRow], 247, "IDS_DISPLAY_KIYOU");
        colours.m_bColorShown[kIndicatorColorRow] = 1;
        // Copied by value, unlike the rows bound to members. ApplyProperties therefore has to
        // fetch the indicator colour from the page.
        colours.m_fColor[kIndicatorColorRow][0] = m_fIndicatorRed;
        colours.m_fColor[kIndicatorColorRow][1] = m_fIndicatorGreen;
        colours.m_fColor[kIndicatorColorRow][2] = m_fIndicatorBlue;
        CChoiceTable forms;
        BuildWorkerFormTable(forms);
        int current = GetForm();
        // m_nFormChoice is a position in the table, not a form number. ApplyProperties builds the
        // table again to translate it, so BuildWorkerFormTable has to give the same order both
        // times.
        AddChoiceTableToPage(&current, &m_nFormChoice, b, forms);
        ClearChoiceTable(forms);
        b.SetFormCheck1(248, "IDS_HANDY_TERMINAL", &m_bHasHT);
        b.SetFormCheck2(11465, "IDS_VISIBLE", &m_bVisible);
        b.SetFormCheck3(11843, "IDS_DRAW_3DS", &m_bDraw3DS);
        b.SetFormCheck4(295, "IDS_COORDINATE_CHANGE", GetAxesVisibleVariable());
        b.SetFormCheck5(398, "IDS_DRAW_WITHOUT_FRAME", &m_bDrawWithoutFrame);
        b.SetParameterFloat(5, 11592, "IDS_PICKTIME", &m_fPickTime, kTimeUnit);
        b.SetParameterFloat(6, 11593, "IDS_DELIVERTIME", &m_fDeliverTime, kTimeUnit);
        b.SetParameterFloat(7, 11701, "IDS_FORK_SPEED", &m_fForkSpeed, kSpeedUnit);
        b.SetParameterFloat(8, 11700, "IDS_PALLET_MOVE_SPEED", &m_fForkPalletTransferSpeed, kSpeedUnit);
        b.SetParameterText(9, 11681, "IDS_WORKING_AREA", &m_strJobArea);
        b.SetParameterText(10, 11682, "IDS_WORKING_TYPE", &m_strJobType);
        b.SetParameterText(11, 11683, "IDS_WORKING_PROCESS", &m_strJobProcess);
        b.SetCheckParameter2(249, "IDS_SMOOTHING_LENGTH", &m_bSmoothing, &m_fSmoothingLength, kLengthUnit);
        b.SetSelect1(&m_nRunningTurn, 250, "IDS_RUNNING_TURN", 251, "IDS_DO", 252, "IDS_DO_NOT");
        b.SetSelect2(&m_nPickingPenaltyMode, 253, "IDS_PICKING_PENALTY_TIME", 146, "IDS_IGNORE", 254, "IDS_CONSIDER");
        b.SetSelect3(&m_nEnableStreetGroup, 11860, "IDS_IS_ENABLE_STREET_GROUP", 11862, "IDS_DISABLE_STREET_GROUP",
                     11861, "IDS_ENABLE_STREET_GROUP");
    });
}

int CGLInstructionListMan::ApplyProperties() {
    CChoiceTable forms;
    BuildWorkerFormTable(forms);
    // A choice outside the table keeps the current form: with three rows, 0 to 2 are looked up,
    // while -1 and 3 fall back to GetForm.
    const int chosen = m_nFormChoice >= 0 && m_nFormChoice < forms.GetSize() ? GetChoiceId(m_nFormChoice, forms) : GetForm();
    ClearChoiceTable(forms);
    const int form = chosen;
    // The fixed colours are set only when the form differs from the one last applied. Otherwise
    // each apply would overwrite colours picked by hand for forms 100 to 104.
    if (form != m_nAppliedForm) {
        SetForm(form);
        ApplyFormColors();
        m_nAppliedForm = form;
    }
    // No other bit changes: from 0x201, clearing gives 0x001 and setting leaves 0x201.
    SetFlags(m_bDrawWithoutFrame ? (GetFlags() | kWithoutFrameFlag) : (GetFlags() & ~kWithoutFrameFlag));
    SetRotationTime(m_fRotationTime);
    // The sense is reversed here: 1 in m_nRunningTurn switches turning while walking off, and
    // other values switch it on.
    m_gotoAction.SetTurningWhileWalking(m_nRunningTurn == 1 ? 0 : 1);
    m_gotoAction.SetPlanningEnabled(m_bSmoothing);
    // Without a sheet there is no page to read, and the indicator keeps its colour.
    if (m_pPropertySheet) {
        const float* indicator = m_pPropertySheet->m_colorFormPage.m_fColor[kIndicatorColorRow];
        SetIndicatorColor(indicator[0], indicator[1], indicator[2]);
    }
    UpdateArmRates();
    SetForm(form);
    if (m_p3DSGraphic) {
        // The model's second axis takes the worker's Z and its third the worker's Y. Position,
        // scale and rotation all follow this, so they have to change together. A scale of 2 is
        // passed as 0.002.
        m_p3DSGraphic->SetPosition(m_f3DSPosX, m_f3DSPosZ, m_f3DSPosY);
        m_p3DSGraphic->SetScale(GetScaleX() * 0.001f, GetScaleZ() * 0.001f, GetScaleY() * 0.001f);
        m_p3DSGraphic->SetXRotation(m_f3DSRotX);
        m_p3DSGraphic->SetYRotation(m_f3DSRotZ);
        m_p3DSGraphic->SetZRotation(m_f3DSRotY);
    }
    // The job managers that generate workers like this one take its settings (a manager without
    // a template worker takes none).
    if (m_pDocument && !GetName().IsEmpty())
        for (CObject* o : m_pDocument->GetModelList())
            if (auto* manager = DynamicDownCast<CGLJobManager>(o);
                manager && manager->GetReferenceWorkerName() == GetName())
                manager->TakeWorkerSettings(this);
    return 1;
}
