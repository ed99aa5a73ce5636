/*
 * Each step of the source runs one chain: the base step, power and generation gates decide whether
 * it may work, the request flag and file settings decide whether a cart is due, and MakeCart
 * builds it. The cart is then tested against the next device's room, handed over, filled and
 * entered in the document. A cart that finds no room leaves the request standing for a later step,
 * while a completed offer clears it. When nothing but a request could produce a cart, the source
 * goes to sleep.
 */
#include "devices/loads/sources/GLCargoCartSource.h"

#include "core/CommonParameters.h"
#include "core/ElementRoutines.h"
#include "core/ParameterList.h"
#include "core/doc/KorvexDoc.h"
#include "devices/loads/pallets/GLPallet.h"
#include "devices/loads/sources/GLPalletIDManager.h"
#include "devices/loads/sources/SourceFileParameters.h"

KX_IMPLEMENT_SERIAL(CGLCargoCartSource, CGLPalletSource, VERSIONABLE_SCHEMA | 1)

int CGLCargoCartSource::Init() {
    CGLPalletSource::Init();
    // These follow the base Init, so a cart source starts with all three files switched off and no
    // request pending.
    m_bUseDistributionFile = m_bUseGenerationFile = m_bUseBarcodeFile = 0;
    m_files.ResetFileNames();
    m_bCartRequested = 0;
    return 0;
}

CGLPallet* CGLCargoCartSource::MakeCart() {
    CString name;
    // MakeUniqueName fills in the name and returns the number that goes with it. Without a
    // document the cart gets the bare prefix and number 0.
    const int number = m_pDocument ? m_pDocument->MakeUniqueName("PALLET_", name) : 0;
    if (!m_pDocument) name = "PALLET_";
    // The cart is not yet in the document's element list; the caller must either hand it over and
    // add it, or delete it.
    auto* cart = new CGLPallet(0.0f, 0.0f, 0.0f, name, number, m_pDocument, m_pNextDevice);
    cart->SetDocument(m_pDocument);
    cart->SetLimit(m_nMaxLoadCount);
    cart->SetLength(m_fPalletLength);
    cart->SetHeight(m_fPalletHeight);
    cart->SetWidth(m_fPalletWidth);
    cart->SetColor1Red(m_fPalletColor[0]);
    cart->SetColor1Blue(m_fPalletColor[2]);
    cart->SetColor1Green(m_fPalletColor[1]);
    cart->SetLimited(m_bLimit);
    return cart;
}

BOOL CGLCargoCartSource::UpdateStep(float dt, BOOL logFlag, CGLElement* source) {
    if (!CGLElement::UpdateStep(dt, logFlag, source)) return 0;
    if (IsPowerOff()) return 0;
    if (!PassesGenerationGates(false)) return 0;

    // Without a generation file, only a request makes a cart, with or without a distribution file.
    // With one, a time column is enough by itself; lacking that column, a cart comes at every
    // step, or only on request if a distribution file is in use too.
    const bool F = m_bCartRequested != 0;
    const bool D = m_bUseDistributionFile != 0;
    const bool G = m_bUseGenerationFile != 0;
    const bool T = m_files.m_bGenColumn[CLoadGenerationFiles::COL_TIME] != 0;
    m_fElapsed += dt;
    // A request makes the cart unless the generation file alone paces the carts; the generation
    // file makes one per line, by its times or (without a band file) at every step.
    const bool make = (F && !D && !G) || (G && !T && !D) || (F && D && !G) || (G && T) || (F && G && !T && D);
    if (!make) {
        SleepUntilRequested(source);
        return 1;
    }
    // Returning before MakeCart uses up no number, and the request stays set until a next device
    // is connected.
    if (!m_pNextDevice) return 1;

    CGLPallet* cart = MakeCart();
    // The space must exceed the whole pallet length: at a length of 1.2, a space of 1.2 discards
    // the cart. The request is not cleared on this path, so the next step tries again.
    if (m_pNextDevice->GetEntrySpace(this, cart) <= m_fPalletLength) {
        CGLElement* discarded = cart;
        DeleteElementObject(m_pDocument, discarded);  // the number is free again
        // In this mode a blocked step does not count towards the elapsed time; in other modes the
        // time runs on.
        if (m_nAddFailureTimeMode == 1) m_fElapsed -= dt;
        return 0;
    }
    cart->SetStatusValue(0);
    cart->SetDestination(m_strDestination);
    cart->SetBank(0);
    cart->SetBay(0);
    cart->SetLevel(0);
    cart->SetForm(m_nForm);
    cart->SetParent(this);
    if (m_pNextDevice->AcceptLoad(cart)) {
        // Identity, contents and entry in the document follow only once the cart is taken, so a
        // refused cart never reaches the document's list. A generation record takes precedence
        // over the fixed load count.
        AssignPalletId(this, cart);
        if (G) ApplyGenerationRecord(cart);
        else if (m_nLoadCount > 0) LoadPalletWithBoxes(cart, m_nLoadCount, "UNKOWN");
        if (m_pDocument) m_pDocument->AddElement(cart, 0);
        ++m_nGeneratedCount;
    } else {
        delete cart;  // refused: the cart is lost with its number
    }
    // From here on the steps are the same for a taken and a refused cart, so a refusal at the
    // hand-over uses up the request as well.
    if (F) WorkOffInterval();
    if (m_bRandomInterval) DrawRandomInterval();
    m_files.m_bGenRecordReady = 0;
    // Must be cleared before the call below, which keeps the source awake while a request is
    // pending.
    m_bCartRequested = 0;
    SleepUntilRequested(source);
    return 1;
}

void CGLCargoCartSource::SleepUntilRequested(CGLElement* source) {
    // Files and gates make carts by the clock; a request makes one at the next step.
    if (source || m_bCartRequested || m_bUseDistributionFile || m_bUseGenerationFile) return;
    // A count limit, a start time or an end time also keeps the source stepping, even with no
    // request.
    if (m_bLimitCount || m_bStartTime || m_fEndTime != 0.0f) return;
    FallAsleep();
}

void CGLCargoCartSource::BuildParameterList(CPtrList* list) {
    using S = CGLPalletSource;
    // The base list has to exist first: the removals and the replaced entries below work on it.
    CGLPalletSource::BuildParameterList(list);
    RemoveColor2Parameters(list);
    RemoveColor3Parameters(list);
    // An entry whose name the pallet source lists already takes that entry's place with the type
    // given here; the two new names follow at the end.
    AddFloatParameter(list, "PartInterval", &S::GetInterval, &S::SetInterval);
    AddBoolParameter(list, "RandomGenerationTime", &S::GetRandomGeneration, &S::SetRandomGeneration);
    AddBoolParameter(list, "Limit", &S::GetLimit, &S::SetLimit);
    AddFloatParameter(list, "LoadBoxLength", &S::GetLoadBoxLength, &S::SetLoadBoxLength);
    AddFloatParameter(list, "LoadBoxHeight", &S::GetLoadBoxHeight, &S::SetLoadBoxHeight);
    AddIntParameter(list, "CurrentGenerationCount", &S::GetCurrentGenerationCount, &S::SetCurrentGenerationCount);
    AddIntParameter(list, "LoadCount", &S::GetLoadCount, &S::SetLoadCount);
    AddIntParameter(list, "MaxLoadCount", &S::GetMaxLoadCount, &S::SetMaxLoadCount);
    AddFloatParameter(list, "RandomGenerationMinTime", &S::GetRandomGenerationMinTime, &S::SetRandomGenerationMinTime);
    AddFloatParameter(list, "RandomGenerationMaxTime", &S::GetRandomGenerationMaxTime, &S::SetRandomGenerationMaxTime);
    AddFloatParameter(list, "GenerationStartTime", &S::GetGenerationStartTime, &S::SetGenerationStartTime);
    AddFloatParameter(list, "GenerationEndTime", &S::GetGenerationEndTime, &S::SetGenerationEndTime);
    AddIntParameter(list, "GenerationLimitCount", &S::GetGenerationLimitCount, &S::SetGenerationLimitCount);
    AddSourceFileParameters<S>(list);
    AddIntParameter(list, "AddBoxInterval", &S::GetAddBoxInterval, &S::SetAddBoxInterval);
}
