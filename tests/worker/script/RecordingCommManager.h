/*
 * Plays the host link of a model: each overridden request passes its arguments to one private
 * recorder, which appends a text line to a public list and then runs an optional hook. Integer
 * requests hand the recorder's 1 back to the caller, and text requests return an empty string
 * whatever their arguments were. The line is stored before the hook runs, so a hook that reads the
 * list finds the current request as its last entry. Nothing here clears the list, so a test that
 * wants only new requests clears it or remembers its size.
 */
#pragma once
// A communication manager for tests: every host request and report it receives is noted as one
// line, "Operation(argument,...)"; objects are written as their class name or "null". A test may
// look at the model at the moment a request arrives through onRequest.
#include <functional>
#include <string>
#include <vector>

#include "core/GLElement.h"

class RecordingCommManager : public CGLElement {
public:
    explicit RecordingCommManager(const char* name) { SetDeviceNameEx(name, FALSE); }
    bool IsSteppable() override { return false; }

    std::vector<std::string> calls;
    // May stay unset; the recorder tests it before the call.
    std::function<void()> onRequest;

    int SendHostCommand(CString w, CString p, CString m) override { return Note("SendHostCommand", {w, p, m}); }
    int QueryPickingInfo(CString w) override { return Note("QueryPickingInfo", {w}); }
    int SendHostMessage1(CString w, CString p) override { return Note("SendHostMessage1", {w, p}); }
    int SendHostMessage2(CString w, CString p) override { return Note("SendHostMessage2", {w, p}); }
    int SendHostMessage3(CString w, CString l) override { return Note("SendHostMessage3", {w, l}); }
    int SendHostMessage4(CString w, CString p) override { return Note("SendHostMessage4", {w, p}); }
    int QueryShippingLocation(CString w) override { return Note("QueryShippingLocation", {w}); }
    int SendHostMessage5(CString w, CString p, CString m) override { return Note("SendHostMessage5", {w, p, m}); }
    int SendHostMessage6(CString w, CString h, CString p, int c) override {
        return Note("SendHostMessage6", {w, h, p, Number(c)});
    }
    int SendHostMessage7(CString w, CString p) override { return Note("SendHostMessage7", {w, p}); }
    int QueryNextDeliveryInfo(CString w) override { return Note("QueryNextDeliveryInfo", {w}); }
    int RequestLabelInfo(CString w, CObject* o) override { return Note("RequestLabelInfo", {w, ClassOf(o)}); }
    // The comma operator records first and drops the 1, so the empty text is what the CString
    // result is built from.
    CString FormatHostNumber(CString w, CObject* o) override { return Note("FormatHostNumber", {w, ClassOf(o)}), ""; }
    CString FormatHostField(CString w) override { return Note("FormatHostField", {w}), ""; }
    int SendHostMessage8(CString w, CString l) override { return Note("SendHostMessage8", {w, l}); }
    int SendHostMessage9(CString w, CString l) override { return Note("SendHostMessage9", {w, l}); }
    int ReportDeliverComplete(CString w, CObject* o) override { return Note("ReportDeliverComplete", {w, ClassOf(o)}); }
    int ReportPickingComplete(CString w) override { return Note("ReportPickingComplete", {w}); }
    int ReportPickingComplete2(CString w) override { return Note("ReportPickingComplete2", {w}); }
    // A null product list is noted as -1, which keeps it apart from an empty list, noted as 0.
    CString FormatHostRecord(CString w, CString t1, CString t2, CObList* products) override {
        return Note("FormatHostRecord", {w, t1, t2, Number(products ? products->GetCount() : -1)}), "";
    }
    CString FormatHostRecord2(CString w, CString l, CObList* products) override {
        return Note("FormatHostRecord2", {w, l, Number(products ? products->GetCount() : -1)}), "";
    }
    int ReportPickingComplete3(CString w) override { return Note("ReportPickingComplete3", {w}); }
    CString BuildHostMessage(CString w, CString e, CString a, CString t, CString p) override {
        return Note("BuildHostMessage", {w, e, a, t, p}), "";
    }

private:
    static CString Number(int n) {
        CString t;
        t.Format("%d", n);
        return t;
    }
    // The name comes from the object's runtime class, not from the declared CObject; a null
    // pointer is answered before it would be dereferenced.
    static CString ClassOf(CObject* o) { return o ? CString(o->GetRuntimeClass()->m_lpszClassName) : CString("null"); }
    // Arguments are joined without quoting, so a comma inside one looks like two: "a,b" and "c"
    // give "Operation(a,b,c)".
    int Note(const char* operation, std::initializer_list<CString> arguments) {
        std::string line = std::string(operation) + "(";
        bool first = true;
        for (const CString& a : arguments) {
            if (!first) line += ",";
            line += a.str();
            first = false;
        }
        calls.push_back(line + ")");
        if (onRequest) onRequest();
        return 1;
    }
};
