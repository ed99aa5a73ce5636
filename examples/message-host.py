#!/usr/bin/env python3
"""A small outside host for examples/message-host.emu (Python 3, standard library only).

The model's message device "MD1" connects, as client, to this host on 127.0.0.1: its send
connection to port 10000 (the host receives there) and its receive connection to port 10001 (the
host sends there). Start this script first, then run the model, for instance

    python3 examples/message-host.py &
    korvex-run examples/message-host.emu --step 0.5 --seconds 60 --realtime 10

The host acknowledges every block the device sends, and sends the device four messages of one
block each, each waiting for the device's acknowledgement:
  - "AddBox" to "NEXT_DEVICE": a box (barcode "HB1", 0.4 x 0.3 x 0.4 m, destination "D1") is
    made at the device and goes on to its next device, the conveyor "CV1";
  - "GetValue" to "CV1" for "ChildCount": the conveyor answers how many loads it carries;
  - "GetValue" to "MESSAGE_DEVICE" for "ConnectDeviceNameList": the device answers the names of
    the elements linked to it;
  - "SetTimer" to "MD1": timer "T1" reports every 10 simulated seconds.

Each message received is printed on a line of its own. The host ends when the device closes its
send connection (the run ended) or after --timeout seconds.

Options:
  --record FILE   writes every byte received from the device to FILE when the host ends
  --background    returns as soon as both ports listen, the host going on in the background
                  (its output is then dropped)
  --timeout S     ends the host after S seconds at most (default 120)
"""
import argparse
import os
import select
import socket
import sys
import threading
import time

ADDRESS = "127.0.0.1"
RECEIVE_PORT = 10000   # the device's send connection: the host receives here
SEND_PORT = 10001      # the device's receive connection: the host sends here

# Value type codes of the message text.
FLOAT, STRING, VARIABLE = 3, 5, 6


def piece(text):
    """A text preceded by its length in bytes ("%6d")."""
    data = text.encode("ascii")
    return b"%6d" % len(data) + data


def message(sender, destination, command, parameters):
    """A message text: six header texts, the parameter block and an empty condition block.
    parameters: (name, type code, value text) in order."""
    block = b"%6d" % len(parameters)
    for name, code, value in parameters:
        block += piece(name) + piece("%2d%s" % (code, value))
    text = b"".join(piece(t) for t in ("", sender, destination, command, "", ""))
    conditions = b"%6d" % 0
    return text + b"%6d" % len(block) + block + b"%6d" % len(conditions) + conditions


MESSAGES = [
    message("HOST", "NEXT_DEVICE", "AddBox", [
        ("BarCode", STRING, "HB1"), ("BoxLength", FLOAT, "0.400000"), ("BoxHeight", FLOAT, "0.300000"),
        ("BoxWidth", FLOAT, "0.400000"), ("Destination", STRING, "D1")]),
    message("HOST", "CV1", "GetValue", [("ChildCount", VARIABLE, "")]),
    message("HOST", "MESSAGE_DEVICE", "GetValue", [("ConnectDeviceNameList", VARIABLE, "")]),
    message("HOST", "MD1", "SetTimer", [("TimerName", STRING, "T1"), ("ElapseTime", FLOAT, "10.000000")]),
]


def block(number, text):
    """One whole-message block: payload length, "W", two blanks, message number, text, NUL."""
    if len(text) > 999:
        raise ValueError("a one-block message holds at most 999 bytes")
    return b"%03dW  %05d" % (len(text), number) + text + b"\0"


def listen(port):
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind((ADDRESS, port))
    s.listen(1)
    return s


def accept_both(listeners, deadline):
    """Accepts one connection on each listener; None when the time runs out."""
    accepted = {}
    while len(accepted) < len(listeners):
        left = deadline - time.monotonic()
        if left <= 0:
            return None
        ready, _, _ = select.select([s for s in listeners if s not in accepted], [], [], left)
        for s in ready:
            accepted[s] = s.accept()[0]
    return [accepted[s] for s in listeners]


def send_messages(connection, deadline, log):
    """Sends the messages one block each, waiting for each acknowledgement (a byte other than NUL)."""
    try:
        for number, text in enumerate(MESSAGES, start=1):
            connection.sendall(block(number, text))
            acknowledged = False
            while not acknowledged:
                left = deadline - time.monotonic()
                if left <= 0 or not select.select([connection], [], [], left)[0]:
                    log("no acknowledgement of message %d" % number)
                    return
                reply = connection.recv(64)
                if not reply:
                    log("the device closed its receive connection")
                    return
                acknowledged = any(b != 0 for b in reply)
    except OSError as error:
        log("sending failed: %s" % error)


def receive_messages(connection, deadline, log):
    """Acknowledges every block and answers all bytes received, until the device closes the
    connection or the time runs out."""
    received = bytearray()
    pending = bytearray()
    while True:
        left = deadline - time.monotonic()
        if left <= 0 or not select.select([connection], [], [], left)[0]:
            log("time is up")
            break
        try:
            data = connection.recv(4096)
        except OSError:
            break
        if not data:
            break
        received += data
        pending += data
        while b"\0" in pending:
            end = pending.index(b"\0")
            text = bytes(pending[:end])
            del pending[:end + 1]
            log("received %r" % text)
            try:
                connection.sendall(b"A\0")
            except OSError:
                return bytes(received)
    return bytes(received)


def main():
    parser = argparse.ArgumentParser(description="The outside host of examples/message-host.emu.")
    parser.add_argument("--record", help="writes every byte received from the device to this file")
    parser.add_argument("--background", action="store_true", help="goes on in the background once listening")
    parser.add_argument("--timeout", type=float, default=120.0, help="seconds the host lasts at most")
    options = parser.parse_args()

    if options.record:
        os.makedirs(os.path.dirname(os.path.abspath(options.record)), exist_ok=True)
        if os.path.exists(options.record):
            os.remove(options.record)
    receiving = listen(RECEIVE_PORT)
    sending = listen(SEND_PORT)
    if options.background:
        if os.fork() != 0:
            os._exit(0)   # both ports listen: the caller may start the model
        os.setsid()
        null = os.open(os.devnull, os.O_RDWR)
        for fd in (0, 1, 2):
            os.dup2(null, fd)

    def log(line):
        print("message-host: " + line, flush=True)

    deadline = time.monotonic() + options.timeout
    log("listening on %s ports %d and %d" % (ADDRESS, RECEIVE_PORT, SEND_PORT))
    connections = accept_both([receiving, sending], deadline)
    receiving.close()
    sending.close()
    if connections is None:
        log("the device did not connect")
        return 1
    from_device, to_device = connections
    sender = threading.Thread(target=send_messages, args=(to_device, deadline, log), daemon=True)
    sender.start()
    received = receive_messages(from_device, deadline, log)
    sender.join(max(0.0, deadline - time.monotonic()))
    from_device.close()
    to_device.close()
    if options.record:
        # Written whole under another name first, so a reader never sees part of it.
        partial = options.record + ".part"
        with open(partial, "wb") as out:
            out.write(received)
        os.replace(partial, options.record)
    return 0


if __name__ == "__main__":
    sys.exit(main())
