// The worker's record in the model file, after the element's: 55 fields, each present from the
// version that brought it; version 49 is written with every field. What an instruction under way
// keeps beyond the record (a product-code pick's case reference device and piece-size flag, a
// shipping-number delivery's carton type and product for its retry) goes into the block at the end
// of the file; earlier saves of this program wrote the first two after the record as version 50,
// still read.
#include <utility>

#include "core/GL3DSGraphic.h"
#include "core/Message.h"
#include "core/doc/KorvexDoc.h"
#include "fw/Archive.h"
#include "fw/ArchiveReads.h"
#include "fw/RecordExtras.h"
#include "fw/StringMapObject.h"
#include "logic/picking/PickingPatternInfo.h"
#include "worker/GLInstructionListMan.h"
#include "worker/motion/ReachPosture.h"

namespace {

// The values ReadRecord and ExchangeInstructionExtras take themselves come through these three, so
// their types must match what the storing side writes: int32_t, float and CString.
int32_t ReadInt(CArchive& ar) { return ReadRecordInt(ar); }
float ReadFloat(CArchive& ar) { return ReadRecordFloat(ar); }
CString ReadText(CArchive& ar) { return ReadRecordText(ar); }

}  // namespace

// The element's part comes first in both directions. Nothing marks where a single field starts, so
// WriteRecord and ReadRecord must agree value by value: one more or one fewer on either side
// shifts everything read after it.
void CGLInstructionListMan::Serialize(CArchive& ar) {
    CGLElement::Serialize(ar);
    if (ar.IsStoring()) WriteRecord(ar);
    else ReadRecord(ar);
}

// Writes one fixed layout, with no version tests. A new field needs a new version, a place in this
// order and a matching test at the same place in ReadRecord. The numbers at the line ends count
// fields, not versions: field 13, for instance, is read from version 2 on. A version from
// kCaseSourceVersion up makes ReadRecord expect two more values after the messages.
void CGLInstructionListMan::WriteRecord(CArchive& ar) {
    m_nVersion = kCurrentVersion;
    // Integers are cast to int32_t so that their width in the file is fixed, whatever the type of
    // the member.
    ar << int32_t(m_nVersion) << int32_t(m_nLegacyForm) << int32_t(m_nState) << m_fUserValue2;  // 1-4
    ar << m_fTargetX << m_fTargetY << m_fTargetZ;                                                // 5
    ar << int32_t(m_nAnimationValue) << m_fStackHeight << m_strDataFileName;                      // 6-8
    ar << m_fPickTime << m_fDeliverTime;                                                          // 9
    // No count goes out before the rates. Both sides loop over the array itself, so a change to
    // its size changes the record layout.
    for (float rate : m_fArmRate) ar << rate;
    ar << m_strCommand << m_strCommandArg2 << m_strTargetName << m_strCommandArg4;                // 10
    ar << int32_t(m_nCount) << int32_t(m_nCounter);                                               // 11
    ar << m_fArmTargetA << m_fArmTargetB << m_fArmSpeedA << m_fArmSpeedB << m_fWaitTime << m_fWaitElapsed;  // 12
    ar << m_fForkHeight << m_fForkSpeed << m_fForkLevel << m_fForkPalletTransferSpeed << m_fForkReach;    // 13
    ar << m_strComment << m_strCurrentAisleStock;                                                 // 14, 15
    m_gotoAction.Serialize(ar);
    ar << m_strEmployeeCode << m_strJobArea << m_strJobType << m_strJobProcess;                   // 16
    ar << m_fHomeX << m_fHomeY << m_fHomeZ << int32_t(m_nHandlerValue1);
    m_parameters.Serialize(ar);                                                                   // 17
    // Versions 10 to 43 had two more integers between the owner manager's name and the flags. They
    // are not written, and ReadRecord skips them for those versions only.
    ar << int32_t(m_nPickingCapacity) << m_strOwnerManagerName << int32_t(m_nExecFlags);          // 18-20
    ar << m_strTargetFloor << int32_t(m_nPickedTotal) << m_strDestCode;                           // 21
    ar << int32_t(m_nMovableStockMode) << m_strMovableStockAisle;                                 // 22
    ar << int32_t(m_nMovableStockSteps) << m_strMovableStockName << m_strLastOneLocation;         // 23, 24
    ar << m_fReserved1 << m_fReserved2 << m_fReserved3 << m_fForkSideOffset;                      // 25, 26
    // Field 28, the three scale factors, has no place here: only versions 19 to 30 carried it,
    // between the fork's action code and the picking type.
    ar << m_fForkAngle << int32_t(m_nForkActionCode) << m_strPickingType;                         // 27, 29
    ar << int32_t(m_nFromChildLevel) << m_fCaseLength << m_fCaseWidth << m_fCaseHeight << m_strCaseType;  // 30
    ar << m_fBaraLength << m_fBaraWidth << m_fBaraHeight;
    ar << m_strPickingInfoListVar << m_strPickingResultListVar << m_strPickingInfoVar << m_strPickedBaraCountVar
       << m_strDeliverInfoListVar << m_strDeliverType;
    ar << m_strProductCode << int32_t(m_nOuterCount) << m_strPickedOuterCountVar << m_strReturnInfoVar;  // 31
    m_floorMoveManager.Serialize(ar);                                                             // 32
    m_climbAction.Serialize(ar);
    ar << int32_t(m_nClimbFloor) << m_strJobManagerName;                                          // 33
    // Smoothing goes out as it stands, 1 for on. Before version 39 the number had the opposite
    // sense, which ReadRecord turns round.
    ar << int32_t(m_nRunningTurn) << int32_t(m_bSmoothing) << m_fRotationTime;                    // 34
    ar << m_fIndicatorRed << m_fIndicatorGreen << m_fIndicatorBlue;                               // 35
    SerializeStringToStringMap(ar, m_mapAttributes);                                              // 36
    ar << m_fItemCaseLength << m_fItemCaseWidth << m_fItemCaseHeight << int32_t(m_bHasHT);        // 37, 38
    ar << m_strAmariDest << m_strReturnInfoListVar << int32_t(m_bReturnFlag) << int32_t(m_nHandlerValue2);  // 39
    ar << m_strAmariFlag << m_strMissingType << m_strBFRecordVar;
    ar << int32_t(m_nFigureValue) << int32_t(m_nHandlerValue3);                                  // 40
    ar << int32_t(m_nBaraUnitCount) << int32_t(m_nToChildLevel) << int32_t(m_bDeliverBara);      // 41, 42
    ar << m_strToBarcode << m_strTakeBarcodeVar << int32_t(m_nLockMode);                         // 43, 44
    // The box position goes out as X, Z, Y, and so do the 3DS rotation and position further down.
    // Reading them as X, Y, Z would exchange two axes without any error.
    ar << m_fBoxPosX << m_fBoxPosZ << m_fBoxPosY << int32_t(m_bWorkCheck);                       // 45, 46
    ar << m_fAvoidanceLength << m_fSmoothingLength;                                              // 47
    ar << m_strHandlerText1 << m_fCountdown << int32_t(m_nCountdownMode);                        // 48
    ar << m_str3DSFileName;                                                                      // 49
    ar.WriteObject(m_p3DSGraphic);
    ar << m_f3DSRotX << m_f3DSRotZ << m_f3DSRotY << m_f3DSPosX << m_f3DSPosZ << m_f3DSPosY << int32_t(m_bDraw3DS);
    ar << int32_t(m_nPickingPenaltyMode);                                                         // 50
    // A 1 or 0 tells the reader whether the pattern info's data follows. After a 0 the next
    // integer is already m_nHandlerValue4.
    ar << int32_t(m_pPickingPatternInfo ? 1 : 0);                                                 // 51
    if (m_pPickingPatternInfo) m_pPickingPatternInfo->Serialize(ar);
    ar << int32_t(m_nHandlerValue4) << int32_t(m_nEnableStreetGroup) << int32_t(m_nAppliedForm);  // 52-54
    SerializeObList(ar, m_listInstructions);                                                      // 55
    // The lambda writes nothing while all four values are empty or zero. If one is set, all four
    // are written, because ExchangeInstructionExtras reads them back as a fixed group.
    fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) {
        if (!m_strCaseRefDeviceName.IsEmpty() || m_bBaraSizeFlag || !m_strShippingCartonType.IsEmpty() ||
            !m_strShippingProductInfo.IsEmpty())
            ExchangeInstructionExtras(extra);
    });
}

// Serves both directions, so its two halves must keep the same values in the same order.
// WriteRecord calls it under a condition; ReadRecord leaves it to ExchangeRecordExtras whether it
// is called.
void CGLInstructionListMan::ExchangeInstructionExtras(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << m_strCaseRefDeviceName << int32_t(m_bBaraSizeFlag) << m_strShippingCartonType << m_strShippingProductInfo;
        return;
    }
    m_strCaseRefDeviceName = ReadText(ar);
    m_bBaraSizeFlag = ReadInt(ar);
    m_strShippingCartonType = ReadText(ar);
    m_strShippingProductInfo = ReadText(ar);
}

// Reads older records by testing the version at each field that came later. A plain value the
// version lacks stays as the object had it, unless a fallback below fills it, as for the job
// manager's name and the avoidance length. The order of the tests is the order of the file and
// cannot be changed.
void CGLInstructionListMan::ReadRecord(CArchive& ar) {
    const int v = ReadInt(ar);                                                                    // 1
    m_nLegacyForm = ReadInt(ar);                                                                  // 2
    // Before version 9 this number was the form itself. From 9 on it is only kept in
    // m_nLegacyForm, and m_nForm is left alone here.
    if (v < 9) m_nForm = m_nLegacyForm;
    m_nState = ReadInt(ar);
    m_fUserValue2 = ReadFloat(ar);
    m_fTargetX = ReadFloat(ar), m_fTargetY = ReadFloat(ar), m_fTargetZ = ReadFloat(ar);
    m_nAnimationValue = ReadInt(ar);
    m_fStackHeight = ReadFloat(ar);
    m_strDataFileName = ReadText(ar);
    m_fPickTime = ReadFloat(ar), m_fDeliverTime = ReadFloat(ar);                                  // 9
    for (float& rate : m_fArmRate) rate = ReadFloat(ar);
    m_strCommand = ReadText(ar), m_strCommandArg2 = ReadText(ar);                                 // 10
    m_strTargetName = ReadText(ar), m_strCommandArg4 = ReadText(ar);
    m_nCount = ReadInt(ar), m_nCounter = ReadInt(ar);                                             // 11
    m_fArmTargetA = ReadFloat(ar), m_fArmTargetB = ReadFloat(ar);                                 // 12
    m_fArmSpeedA = ReadFloat(ar), m_fArmSpeedB = ReadFloat(ar);
    m_fWaitTime = ReadFloat(ar), m_fWaitElapsed = ReadFloat(ar);
    if (v >= 2) {                                                                                 // 13
        m_fForkHeight = ReadFloat(ar), m_fForkSpeed = ReadFloat(ar), m_fForkLevel = ReadFloat(ar);
        m_fForkPalletTransferSpeed = ReadFloat(ar), m_fForkReach = ReadFloat(ar);
    }
    if (v >= 3) m_strComment = ReadText(ar);                                                      // 14
    if (v >= 4) {                                                                                 // 15
        m_strCurrentAisleStock = ReadText(ar);
        m_gotoAction.Serialize(ar);
    }
    if (v >= 5) {                                                                                 // 16
        m_strEmployeeCode = ReadText(ar), m_strJobArea = ReadText(ar);
        m_strJobType = ReadText(ar), m_strJobProcess = ReadText(ar);
        m_fHomeX = ReadFloat(ar), m_fHomeY = ReadFloat(ar), m_fHomeZ = ReadFloat(ar);
        m_nHandlerValue1 = ReadInt(ar);
    }
    if (v >= 6) {                                                                                 // 17
        // Emptied first, so that parameters the object held before reading do not stay beside
        // those of the record.
        m_parameters.Clear();
        m_parameters.Serialize(ar);
    }
    if (v >= 7) m_nPickingCapacity = ReadInt(ar);                                                 // 18
    if (v >= 8) m_strOwnerManagerName = ReadText(ar);                                             // 19
    if (v >= 10) {                                                                                // 20
        // Both integers have to be consumed, or m_nExecFlags would take the first of them: with 5,
        // 6, 2 in the file the flags are 2, not 5.
        if (v <= 43) ReadInt(ar), ReadInt(ar);
        m_nExecFlags = ReadInt(ar);
    }
    if (v >= 11) m_strTargetFloor = ReadText(ar), m_nPickedTotal = ReadInt(ar), m_strDestCode = ReadText(ar);
    if (v >= 12) m_nMovableStockMode = ReadInt(ar), m_strMovableStockAisle = ReadText(ar);
    if (v >= 13) m_nMovableStockSteps = ReadInt(ar), m_strMovableStockName = ReadText(ar);
    if (v >= 14) m_strLastOneLocation = ReadText(ar);
    if (v >= 15) m_fReserved1 = ReadFloat(ar);                                                    // 25
    if (v >= 16) m_fReserved2 = ReadFloat(ar);
    if (v >= 17) m_fReserved3 = ReadFloat(ar), m_fForkSideOffset = ReadFloat(ar);
    if (v >= 18) m_fForkAngle = ReadFloat(ar), m_nForkActionCode = ReadInt(ar);
    // Must be read before the avoidance length and the box position below, which old records
    // derive from the scale. For other versions the factors are whatever the object holds by now.
    if (v >= 19 && v <= 30) m_fScaleX = ReadFloat(ar), m_fScaleY = ReadFloat(ar), m_fScaleZ = ReadFloat(ar);  // 28
    if (v >= 20) m_strPickingType = ReadText(ar);
    if (v >= 21) {                                                                                // 30
        m_nFromChildLevel = ReadInt(ar);
        m_fCaseLength = ReadFloat(ar), m_fCaseWidth = ReadFloat(ar), m_fCaseHeight = ReadFloat(ar);
        m_strCaseType = ReadText(ar);
        m_fBaraLength = ReadFloat(ar), m_fBaraWidth = ReadFloat(ar), m_fBaraHeight = ReadFloat(ar);
        m_strPickingInfoListVar = ReadText(ar), m_strPickingResultListVar = ReadText(ar);
        m_strPickingInfoVar = ReadText(ar), m_strPickedBaraCountVar = ReadText(ar);
        m_strDeliverInfoListVar = ReadText(ar), m_strDeliverType = ReadText(ar);
    }
    if (v >= 22) {                                                                                // 31
        m_strProductCode = ReadText(ar), m_nOuterCount = ReadInt(ar);
        m_strPickedOuterCountVar = ReadText(ar), m_strReturnInfoVar = ReadText(ar);
    }
    if (v >= 23) {                                                                                // 32
        m_floorMoveManager.Serialize(ar);
        m_climbAction.Serialize(ar);
        m_nClimbFloor = ReadInt(ar);
    }
    // Records before version 24 have no job manager's name and take the owner manager's, so this
    // has to stay after field 19.
    m_strJobManagerName = v >= 24 ? ReadText(ar) : m_strOwnerManagerName;                         // 33
    if (v >= 25) {                                                                                // 34
        m_nRunningTurn = ReadInt(ar);
        const int smoothing = ReadInt(ar);
        // A version 38 record with 0 gives 1, and one with 1 gives 0; from version 39 the number
        // is taken unchanged.
        m_bSmoothing = v < 39 ? (smoothing == 0 ? 1 : 0) : smoothing;
        m_fRotationTime = ReadFloat(ar);
    }
    if (v >= 26) m_fIndicatorRed = ReadFloat(ar), m_fIndicatorGreen = ReadFloat(ar), m_fIndicatorBlue = ReadFloat(ar);
    if (v >= 27) {                                                                                // 36
        // Without this, a key the record lacks would survive from the object's earlier state.
        m_mapAttributes.RemoveAll();
        SerializeStringToStringMap(ar, m_mapAttributes);
    }
    if (v >= 28) m_fItemCaseLength = ReadFloat(ar), m_fItemCaseWidth = ReadFloat(ar), m_fItemCaseHeight = ReadFloat(ar);
    if (v >= 29) m_bHasHT = ReadInt(ar);
    if (v >= 30) {                                                                                // 39
        m_strAmariDest = ReadText(ar), m_strReturnInfoListVar = ReadText(ar);
        m_bReturnFlag = ReadInt(ar), m_nHandlerValue2 = ReadInt(ar);
        m_strAmariFlag = ReadText(ar), m_strMissingType = ReadText(ar), m_strBFRecordVar = ReadText(ar);
    }
    if (v >= 32) m_nFigureValue = ReadInt(ar), m_nHandlerValue3 = ReadInt(ar);
    if (v >= 33) m_nBaraUnitCount = ReadInt(ar), m_nToChildLevel = ReadInt(ar);
    if (v >= 34) m_bDeliverBara = ReadInt(ar);
    if (v >= 35) m_strToBarcode = ReadText(ar), m_strTakeBarcodeVar = ReadText(ar);
    if (v >= 36) m_nLockMode = ReadInt(ar);
    if (v >= 37) m_fBoxPosX = ReadFloat(ar), m_fBoxPosZ = ReadFloat(ar), m_fBoxPosY = ReadFloat(ar);
    if (v >= 38) m_bWorkCheck = ReadInt(ar);
    if (v >= 39) {                                                                                // 47
        m_fAvoidanceLength = ReadFloat(ar), m_fSmoothingLength = ReadFloat(ar);
    } else {
        // Up to version 38 a string list stood here. It is read only to bring the archive to the
        // next field. The avoidance length then comes from the scale, 0.8 for a Z scale of 1 and
        // 1.2 for 1.5, and m_fSmoothingLength keeps its value.
        CStringList dropped;
        SerializeStringList(ar, dropped);
        m_fAvoidanceLength = m_fScaleZ * 0.8f;
    }
    if (v >= 40) m_strHandlerText1 = ReadText(ar), m_fCountdown = ReadFloat(ar), m_nCountdownMode = ReadInt(ar);
    if (v >= 41) {                                                                                // 49
        m_str3DSFileName = ReadText(ar);
        // The old model is deleted only after ReadObject has returned, so the worker still has it
        // if the reading throws.
        CObject* model = ar.ReadObject(RUNTIME_CLASS(CGL3DSGraphic));
        delete m_p3DSGraphic;
        // The pointer stays null while ownership is checked. If the object already has an owner,
        // the exception leaves this worker without a model, and it cannot delete one that belongs
        // to another. A null from the archive needs no claim and means no model.
        m_p3DSGraphic = nullptr;
        if (model && !ar.ClaimObject(model)) CArchive::Throw(CArchiveException::badIndex, "3DS model owned twice");
        m_p3DSGraphic = static_cast<CGL3DSGraphic*>(model);
        m_f3DSRotX = ReadFloat(ar), m_f3DSRotZ = ReadFloat(ar), m_f3DSRotY = ReadFloat(ar);
        m_f3DSPosX = ReadFloat(ar), m_f3DSPosZ = ReadFloat(ar), m_f3DSPosY = ReadFloat(ar);
        m_bDraw3DS = ReadInt(ar);
    }
    if (v >= 42) m_nPickingPenaltyMode = ReadInt(ar);
    // The version test comes first, so that older records do not lose an integer to the flag. An
    // existing pattern info object is reused; one is created only when there is none.
    if (v >= 43 && ReadInt(ar)) {                                                                 // 51
        if (!m_pPickingPatternInfo) m_pPickingPatternInfo = new CPickingPatternInfo;
        m_pPickingPatternInfo->Serialize(ar);
    }
    if (v >= 45) m_nHandlerValue4 = ReadInt(ar);
    if (v >= 46) m_nEnableStreetGroup = ReadInt(ar);
    if (v >= 47) m_nAppliedForm = ReadInt(ar);
    while (!m_listInstructions.IsEmpty()) delete m_listInstructions.RemoveHead();                // 55
    // The list owns its messages, which is why the loop above deletes the earlier ones before new
    // ones are read in.
    SerializeOwnedObList(ar, m_listInstructions, RUNTIME_CLASS(CMessage));
    // In these records the two values stand directly after the messages and the extras are not
    // consulted. The shipping-number values are left untouched.
    if (v >= kCaseSourceVersion) {
        m_strCaseRefDeviceName = ReadText(ar);
        m_bBaraSizeFlag = ReadInt(ar);
    } else {
        fw::ExchangeRecordExtras(ar, this, [this](CArchive& extra) { ExchangeInstructionExtras(extra); });
    }

    // Older records kept the box position in another order and unscaled.
    if (!m_bDraw3DS || !m_p3DSGraphic) {
        // Values 1, 2, 3 in a version 47 record are read as X 1, Z 2, Y 3, and the swap makes them
        // Y 2 and Z 3. It precedes the scaling so that each value meets the factor of its own
        // axis: a Y scale of 2 then gives Y 4. Version 48 needs the scaling alone. Both steps are
        // skipped for a worker that draws a loaded 3DS model.
        if (v < 48) std::swap(m_fBoxPosY, m_fBoxPosZ);
        if (v < 49) {
            m_fBoxPosX *= m_fScaleX;
            m_fBoxPosZ *= m_fScaleZ;
            m_fBoxPosY *= m_fScaleY;
        }
    }
    m_bEndOfConveyor = 0;
    // The links to this worker and its document are set here, after the action and the parameters
    // have read their own data.
    m_gotoAction.SetAgent(this);
    m_parameters.SetDocument(m_pDocument);
    LoadFormBitmaps();
    // The target device is named by text: it is bound once every element of the model is read.
    if (auto* doc = DynamicDownCast<CKorvexDoc>(ar.m_pDocument)) doc->AddPostLoadFixup(this);
}

// Reached through the fixup ReadRecord registers, so only when the archive belongs to a
// CKorvexDoc. Elements can then be found by name whatever their order in the file.
void CGLInstructionListMan::OnModelLoaded() {
    // A job under way goes on with the device its target name gives.
    m_pTargetDevice = FindDeviceByName(m_strTargetName);
    // The variable the stock pick-up's and delivery's result records go to is in no record: the
    // pick-up set it to its result list's name, which the record keeps.
    m_strReplyListName = m_strPickingResultListVar;
    // The arms' current angles are in no record. A worker saved in the transfer (state 4) holds
    // them at the reach targets the record keeps, where its reach motion left them.
    constexpr int kTransfer = 4, kReachWanted = 0x02;
    // The flags are a set of bits, so 3 passes the test for 0x02 and 5 does not. If one of the
    // three tests fails, the arm angles are left as they are.
    if (m_nState == kTransfer && (m_nExecFlags & kReachWanted) && ReachMovesArms(GetForm(), m_strCommand)) {
        m_fArmAngle[6] = m_fArmTargetA;
        m_fArmAngle[7] = m_fArmTargetB;
    }
}
