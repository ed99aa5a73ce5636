// The points at which workers put loads into the temporary-placement area, take them out and find
// them. Until the access points by place come with the area, every query answers the area's own
// entry, exit and centre positions.
#include "devices/buffers/GLKarioki.h"

void CGLKarioki::GetLoadPoint(float* x, float* y, float* z, CGLElement* load) { GetPlacePoint(x, y, z, load); }

void CGLKarioki::GetInputPoint(float* x, float* y, float* z, CGLElement* /*load*/) { GetEntryPosition(0, x, y, z); }

void CGLKarioki::GetPlacePoint(float* x, float* y, float* z, CGLElement* /*load*/) { GetCenterPosition(x, y, z); }

void CGLKarioki::GetInputPointByName(CString /*name*/, float* x, float* y, float* z, CGLElement* load) {
    GetInputPoint(x, y, z, load);
}

void CGLKarioki::GetInputPointByName2(CString /*text*/, CString name, float* x, float* y, float* z, CGLElement* load) {
    GetInputPointByName(name, x, y, z, load);
}

void CGLKarioki::GetPlacePointByName(CString /*name*/, float* x, float* y, float* z, CGLElement* load) {
    GetPlacePoint(x, y, z, load);
}

void CGLKarioki::GetPlacePointByName2(CString /*text*/, CString name, float* x, float* y, float* z, CGLElement* load) {
    GetPlacePointByName(name, x, y, z, load);
}

void CGLKarioki::GetOutputPointByBarcode(CString /*barcode*/, float* x, float* y, float* z) { GetExitPosition(x, y, z); }

void CGLKarioki::GetOutputPointByBarcode2(CString /*text*/, CString barcode, float* x, float* y, float* z) {
    GetOutputPointByBarcode(barcode, x, y, z);
}

void CGLKarioki::GetLoadPointByBarcode(CString /*barcode*/, float* x, float* y, float* z) { GetCenterPosition(x, y, z); }

void CGLKarioki::GetLoadPointByBarcode2(CString /*text*/, CString barcode, float* x, float* y, float* z) {
    GetLoadPointByBarcode(barcode, x, y, z);
}

void CGLKarioki::GetLoadAccessPoints(CGLElement* /*load*/, float* inX, float* inY, float* inZ, float* outX,
                                     float* outY, float* outZ, float* loadX, float* loadY, float* loadZ) {
    GetAccessPointsByBarcode(CString(), inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
}

void CGLKarioki::GetAccessPointsByBarcode(CString /*barcode*/, float* inX, float* inY, float* inZ, float* outX,
                                          float* outY, float* outZ, float* loadX, float* loadY, float* loadZ) {
    GetInputPointByName(CString(), inX, inY, inZ, nullptr);
    GetOutputPointByBarcode(CString(), outX, outY, outZ);
    GetLoadPoint(loadX, loadY, loadZ, nullptr);
}

void CGLKarioki::GetAccessPointsForRequest(CGLElement* /*requester*/, CString name, float* inX, float* inY,
                                           float* inZ, float* outX, float* outY, float* outZ, float* loadX,
                                           float* loadY, float* loadZ) {
    GetAccessPointsByBarcode(name, inX, inY, inZ, outX, outY, outZ, loadX, loadY, loadZ);
}

void CGLKarioki::GetAccessPointsByWorkType(CString /*workType*/, int /*level*/, CString /*item*/, float* inX,
                                           float* inY, float* inZ, float* outX, float* outY, float* outZ,
                                           float* loadX, float* loadY, float* loadZ) {
    GetInputPoint(inX, inY, inZ, nullptr);
    GetExitPosition(outX, outY, outZ);
    GetPlacePoint(loadX, loadY, loadZ, nullptr);
}
