#pragma once
// The panel's RS-232 link: "AT9" commands at 9600 baud 8N1 over the serial-port manager, replies
// that end with the prompt '>', and the two replies that carry events.
#include "PanelEvents.h"

enum { kPanelReplySize = 512 };

// Opens a reference on the COM port and sets the panel's line settings.
bool OpenDialbankSerialPort(int comNumber, int* reference);
// One command exchange: "AT9<command>\r" out, the reply up to '>' in (at most size - 1 bytes, 200
// ms for each byte). False when the port is locked by another reference (nothing is sent), the
// write fails or the reply stops short of '>' without filling the buffer. *received counts the
// reply's bytes.
bool SendPanelCommand(int reference, const char* command, char* reply, int size, int* received);
// Whether the panel identifies itself ("KBP V1.0") on the port.
bool IdentifyDialbank(int reference);

// Events of a B and a K reply. Only the bytes received before '>' count, counts must be digits,
// and an entry cut off by the end of the reply gives nothing.
PanelEvents ParseButtonReply(const char* reply, int received);
PanelEvents ParseKnobReply(const char* reply, int received);
