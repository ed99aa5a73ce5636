#pragma once
// Sockets served on the user-interface thread. A socket descriptor is watched for reading and/or
// writing; its callback runs on the user-interface thread, from the host's event loop, whenever the
// descriptor is ready for what is asked (level-triggered: a socket that stays ready is reported
// again, so a writer asks for writing only while it has something to write).
//
// The service is process-wide (SetSocketWatchHost), like the context-menu host. The desktop host
// serves it with its event loop; otherwise the poll watcher below serves it, and whoever drives the
// thread runs the callbacks of ready sockets with PumpSocketEvents between its own work (the
// headless host between ticks, tests explicitly).
#include <functional>

#include "fw/Types.h"

enum SocketWatchEvent : unsigned {
    kSocketReadable = 1,   // data, a connection to accept, the peer's close or an error
    kSocketWritable = 2,   // room to write, or an outgoing connect finished
};

class SocketWatchHost {
public:
    // ready(events) gets the events of the mask the socket is ready for.
    using Callback = std::function<void(unsigned events)>;
    virtual ~SocketWatchHost() = default;
    // Watches the descriptor for the events of the mask; answers the watch's id (never 0).
    virtual UINT WatchSocket(int fd, unsigned events, Callback ready) = 0;
    // Changes the events a watch asks for (0: none for now, the watch stays).
    virtual void SetWatchedEvents(UINT id, unsigned events) = 0;
    // Ends the watch; its callback does not run again (also when it is ending inside a pump).
    virtual void UnwatchSocket(UINT id) = 0;
};

// The process's service: the one set, else the poll watcher.
SocketWatchHost& GetSocketWatchHost();
// Sets the service (null: the poll watcher again); answers the one set before.
SocketWatchHost* SetSocketWatchHost(SocketWatchHost* host);

// Waits up to timeoutMs (0: not at all) for a watched socket of the poll watcher to become ready,
// then runs the callbacks of the ready ones once each. Answers the number of callbacks run.
int PumpSocketEvents(int timeoutMs);
// The number of watches the poll watcher holds.
int CountPolledSockets();
