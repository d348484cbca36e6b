// Any bytes given to the archive's reply reader end in a result or in the
// archive's own error: no crash, no hang, no other exception.
#include "qw5/archive/ArchiveError.h"
#include "qw5/archive/SoapReply.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <typename Result> void decode(std::string_view Bytes)
{
  try {
    (void)lumivox::qw5::decodeSoapReply<Result>(Bytes);
  } catch (const lumivox::qw5::ArchiveError&) {
  }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  const std::string_view Bytes(reinterpret_cast<const char*>(data), size);
  decode<arcsvc_rurLumivox_Author>(Bytes);
  decode<arcsvc_rurLumivox_Work>(Bytes);
  decode<arcsvc_rurLumivox_Period>(Bytes);
  decode<arcsvc_rurLumivox_Page>(Bytes);
  decode<arcsvc_rurLumivox_Portrait>(Bytes);
  decode<ArrayOfarcsvc_rurLumivox_Author>(Bytes);
  decode<ArrayOfarcsvc_rurLumivox_Work>(Bytes);
  decode<ArrayOfarcsvc_rurLumivox_Period>(Bytes);
  try {
    lumivox::qw5::throwIfSoapFault(Bytes);
  } catch (const lumivox::qw5::ArchiveError&) {
  }
  return 0;
}
