#pragma once
#include "qw5/archive/ArchiveRecords.h"

#include <string_view>

namespace lumivox::qw5 {

// Reads the result out of a SOAP 1.1 reply of the archive's service. The
// reader is tolerant of how a service spells its answer and strict about what
// it says: elements are found by their local name whatever their prefix;
// records by their field names in any order (unknown fields are passed over,
// missing ones keep their defaults); an array is the children of the result,
// or the results themselves when the service lists them one by one; href="#id"
// is followed to the element with that id (multiRef); xsi:nil gives the
// default. A record where another is expected (by its xsi:type), a number
// that is not one, a reply that is not well-formed, that declares a document
// type or holds no result, raise ArchiveError (BadReply); a SOAP fault raises
// ArchiveError (Fault) with the service's fault string.
template <typename Result> Result decodeSoapReply(std::string_view bytes);

// Whether the bytes are a SOAP envelope holding a fault; when so, throws the
// fault's ArchiveError. An HTTP error reply is looked at with this first.
void throwIfSoapFault(std::string_view bytes);

} // namespace lumivox::qw5
