#pragma once
#include "platform/os/Exception.h"

namespace lumivox::qw5 {

// Why a call of the archive's service did not give its result. The message is
// the one the user is shown.
enum class ArchiveErrorKind {
  Request,   // the arguments cannot be sent (a character XML cannot carry)
  Transport, // no connection, a time-out, an HTTP error without a SOAP fault
  Fault,     // the service answered with a SOAP fault
  BadReply,  // the reply is not a SOAP answer of the expected form
};

class ArchiveError : public Exception {
public:
  ArchiveError(ArchiveErrorKind AKind, AnsiString AMessage)
      : Exception(std::move(AMessage)), Kind(AKind)
  {
  }
  ArchiveErrorKind Kind;
};

} // namespace lumivox::qw5
