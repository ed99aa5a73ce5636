#pragma once
// A model driven by an outside host through a message device: message device "MD1" (client of a
// host on 127.0.0.1, send port 10000, receive port 10001, connecting when the model opens), whose
// next device is "CV1", a straight conveyor 10 m long at 0.5 m/s, into part sink "SINK1". The
// example model examples/message-host.emu is this model saved; examples/message-host.py is its
// host.
#include <cstdint>
#include <vector>

class CKorvexDoc;

// Builds the model into an empty document (built-in defaults, whatever the settings files say).
void BuildMessageHostModel(CKorvexDoc& doc);
// The model as saved bytes.
std::vector<uint8_t> MessageHostModelBytes();
