/*
 * Marks the packet layer as started by setting one flag.
 */
#include "net/tcp.h"

int tcpstarted;

void tcp_init() { tcpstarted = 1; }
