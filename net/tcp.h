// The packet layer.
#pragma once

// Resets the receive state of every connection slot and marks the packet
// layer as started.
void tcp_init();

extern int tcpstarted;
