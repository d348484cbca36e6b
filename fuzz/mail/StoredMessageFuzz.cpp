// Any bytes read as a stored message end in a message or in the message
// error: no crash, no hang, and a failed read leaves the message as it was.
// What was read is written and read again to the same items.
#include "qw5/mail/MailMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  TIdMessage message;
  message.Subject = "kept";
  try {
    message.loadFromBytes(bytes);
  } catch (const EIdMessageError&) {
    if (message.Subject != "kept" || message.Body.Count() != 0)
      std::abort(); // a failed read changed the message
    return 0;
  }
  TIdMessage again;
  again.loadFromBytes(message.saveToBytes());
  if (again.Subject != message.Subject || again.From != message.From ||
      again.Recipients != message.Recipients || again.CCList != message.CCList ||
      again.Date != message.Date || again.MessageParts.size() != message.MessageParts.size())
    std::abort();
  return 0;
}
