#pragma once

// The connection state the archive asks before it queries its service.
constexpr unsigned long INTERNET_CONNECTION_LAN = 0x02;

// True when the machine has a network beside loopback: an interface that is
// up and running and has an IPv4 or IPv6 address. Flags, when given, gets
// INTERNET_CONNECTION_LAN then, else 0. Reserved must be 0. No packet is sent:
// whether the far side answers is the transfer's business.
bool InternetGetConnectedState(unsigned long* Flags, unsigned long Reserved);
