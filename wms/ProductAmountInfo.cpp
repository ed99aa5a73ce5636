/*
 * Supplies the runtime class data that the serial declaration of CProductAmountInfo needs.
 */
#include "wms/ProductAmountInfo.h"

KX_IMPLEMENT_SERIAL(CProductAmountInfo, CObject, VERSIONABLE_SCHEMA | 1)
