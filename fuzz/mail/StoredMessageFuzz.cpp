// Any bytes read as a stored message end in a message or in the message
// error: no crash, no hang, and a failed read leaves the message as it was.
// What was read is written and read again to the same items (texts holding
// "=" or "?" aside: GMime's encoder writes a "=" of them into its words
// unescaped).
#include "qw5/mail/MailMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool plain(const AnsiString& text)
{
  return text.find_first_of("=?") == std::string::npos;
}

bool ascii(const AnsiString& text)
{
  for (unsigned char c : text)
    if (c >= 0x80)
      return false;
  return true;
}

// a as read first, b as read again. An address beyond ASCII aside: its
// domain goes out in its international (normalised, lower-cased) form.
bool same(const TIdEMailAddressItem& a, const TIdEMailAddressItem& b)
{
  return !plain(a.Name) || !plain(a.Address) || !ascii(a.Address) ||
         (a.Address == b.Address && a.Name == b.Name);
}

// Lists with an address without "@" aside: GMime's lenient parser may take
// such a word as part of the next name.
bool same(const TIdEMailAddressList& a, const TIdEMailAddressList& b)
{
  for (const TIdEMailAddressItem& item : a)
    if (item.Address.find('@') == std::string::npos)
      return true;
  if (a.Count() != b.Count())
    return false;
  for (int i = 0; i < a.Count(); ++i)
    if (!same(a[i], b[i]))
      return false;
  return true;
}

} // namespace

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
  if ((plain(message.Subject) && again.Subject != message.Subject) ||
      !same(message.From, again.From) || !same(message.Recipients, again.Recipients) ||
      !same(message.CCList, again.CCList) || again.Date != message.Date ||
      again.MessageParts.size() != message.MessageParts.size())
    std::abort();
  return 0;
}
