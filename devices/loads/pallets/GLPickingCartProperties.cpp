// The picking cart's property sheet: the pallet's sheet, with the carton page.
#include "devices/loads/pallets/GLPickingCart.h"

int CGLPickingCart::EditProperties() { return CGLPalletOfBara::EditProperties(); }

int CGLPickingCart::ApplyProperties() { return CGLPalletOfBara::ApplyProperties(); }

void CGLPickingCart::DestroyProperties() { CGLPalletOfBara::DestroyProperties(); }
