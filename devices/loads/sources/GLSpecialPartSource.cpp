#include "devices/loads/sources/GLSpecialPartSource.h"

#include "core/doc/AddDeviceTable.h"
#include "fw/Archive.h"

KX_IMPLEMENT_SERIAL(CGLSpecialPartSource, CGLElement, VERSIONABLE_SCHEMA | 1)

static const AddDeviceLeastForm kLeastForm("CGLSpecialPartSource");

void CGLSpecialPartSource::Serialize(CArchive& /*ar*/) {
    throw CArchiveException(CArchiveException::badClass,
                            "bad class in archive: CGLSpecialPartSource records are not supported");
}
