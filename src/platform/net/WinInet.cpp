/*
 * Answers from the local interface list alone: the walk ends at the first interface that fits, and
 * the list is freed before the result is returned.
 */
#include "platform/net/WinInet.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

bool InternetGetConnectedState(unsigned long* Flags, unsigned long /*Reserved*/)
{
  if (Flags)
    *Flags = 0;
  ifaddrs* All = nullptr;
  if (::getifaddrs(&All) != 0)
    return false;
  bool Connected = false;
  for (const ifaddrs* I = All; I && !Connected; I = I->ifa_next) {
    // Entries without an address have a null ifa_addr, which the family check below would
    // dereference.
    if (!I->ifa_addr || (I->ifa_flags & IFF_LOOPBACK))
      continue;
    const bool Up = (I->ifa_flags & IFF_UP) && (I->ifa_flags & IFF_RUNNING);
    const int Family = I->ifa_addr->sa_family;
    Connected = Up && (Family == AF_INET || Family == AF_INET6);
  }
  ::freeifaddrs(All);
  if (Connected && Flags)
    *Flags = INTERNET_CONNECTION_LAN;
  return Connected;
}
