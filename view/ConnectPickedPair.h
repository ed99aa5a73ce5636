#pragma once
// Connections made by clicking in a 3D view: the target test of a connection click, the
// connection of one selected source to the clicked target, and the connection of devices dropped
// by a drag. This is their plain form: the source's next device becomes the target; the kinds of
// connection that the connect modes arm and the connection on drop come with the connection
// commands.
class CGLElement;
class CKorvexView;

// TRUE when the clicked element can take a connection of the view's armed kind.
bool IsPickedConnectionTarget(CKorvexView* view, CGLElement* target);
// Connects source to target (the target's sub-part subName; multi when one click connects
// several sources) inside the document's open undo group. 1 when connected, 0 when refused.
int ConnectPickedPair(CKorvexView* view, CGLElement* source, CGLElement* target, int subName, int multi);
// The devices a drag dropped are connected to the devices they touch.
void ConnectDroppedDevices(CKorvexView* view);
