/*
 * Brings page text of any charset to valid UTF-8. A byte order mark decides first, then the
 * charset the caller passes, then one named near the top of the text itself; with none of these,
 * text that is valid UTF-8 stays as it is and the rest is read as Windows-1252. Names are
 * lowercased before they are compared.
 */
#include "platform/web/TextDecode.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace lumivox::web {

namespace {

std::string lower(std::string Text)
{
  for (char& C : Text)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

// From "\"utf-8\">" this skips the opening quote and stops at the closing one, giving "utf-8"; it
// gives an empty string when no name follows.
std::string valueAfter(const std::string& Text, std::size_t At)
{
  while (At < Text.size() && (Text[At] == ' ' || Text[At] == '"' || Text[At] == '\''))
    ++At;
  std::size_t End = At;
  while (End < Text.size() && (std::isalnum(static_cast<unsigned char>(Text[End])) ||
                               Text[End] == '-' || Text[End] == '_' || Text[End] == ':'))
    ++End;
  return Text.substr(At, End - At);
}

std::string metaCharset(const std::string& Bytes)
{
  // Only the first 1024 bytes are searched, so a later mention in the text does not count.
  const std::string Head = lower(Bytes.substr(0, 1024));
  const auto At = Head.find("charset=");
  if (At == std::string::npos)
    return {};
  return valueAfter(Head, At + 8);
}

// g_convert with every unreadable byte sequence replaced, never failing.
std::string convert(const std::string& Bytes, const std::string& From)
{
  GIConv Cd = g_iconv_open("UTF-8", From.c_str());
  if (Cd == reinterpret_cast<GIConv>(-1))
    return {};
  std::string Out;
  Out.reserve(Bytes.size() + Bytes.size() / 2);
  gchar* In = const_cast<gchar*>(Bytes.data());
  gsize InLeft = Bytes.size();
  char Buffer[4096];
  while (InLeft > 0) {
    gchar* O = Buffer;
    gsize OLeft = sizeof Buffer;
    const gsize R = g_iconv(Cd, &In, &InLeft, &O, &OLeft);
    // Kept before the error is handled: what was converted ahead of a bad sequence is already in
    // Buffer.
    Out.append(Buffer, static_cast<std::size_t>(O - Buffer));
    if (R == static_cast<gsize>(-1)) {
      // Buffer is merely full; In and InLeft have moved on, so the next pass continues from there.
      if (errno == E2BIG)
        continue;
      // A sequence it cannot read, or one cut off at the end.
      Out += "\xEF\xBF\xBD";
      // Each bad sequence must shorten the input or the loop would never end; the min keeps the
      // unsigned InLeft from wrapping below zero.
      const gsize Skip = std::min<gsize>(InLeft, From.rfind("utf-16", 0) == 0 ? 2 : 1);
      In += Skip;
      InLeft -= Skip;
    }
  }
  g_iconv_close(Cd);
  return Out;
}

std::string validUtf8(const std::string& Text)
{
  gchar* Valid = g_utf8_make_valid(Text.data(), static_cast<gssize>(Text.size()));
  std::string Out(Valid);
  g_free(Valid);
  return Out;
}

} // namespace

std::string charsetOf(const std::string& ContentType)
{
  const std::string L = lower(ContentType);
  const auto At = L.find("charset=");
  if (At == std::string::npos)
    return {};
  return valueAfter(L, At + 8);
}

std::string decodeToUtf8(const std::string& Bytes, const std::string& Charset)
{
  if (Bytes.rfind("\xEF\xBB\xBF", 0) == 0)
    return validUtf8(Bytes.substr(3));
  if (Bytes.rfind("\xFF\xFE", 0) == 0)
    return validUtf8(convert(Bytes.substr(2), "UTF-16LE"));
  if (Bytes.rfind("\xFE\xFF", 0) == 0)
    return validUtf8(convert(Bytes.substr(2), "UTF-16BE"));
  std::string Name = lower(Charset);
  if (Name.empty())
    Name = metaCharset(Bytes);
  if (Name == "utf-8" || Name == "utf8")
    return validUtf8(Bytes);
  if (Name.empty()) {
    // Plain ASCII passes here too.
    if (g_utf8_validate(Bytes.data(), static_cast<gssize>(Bytes.size()), nullptr))
      return Bytes;
    Name = "windows-1252";
  }
  // Pages that say Latin-1 mean Windows-1252, as every browser reads them.
  if (Name == "iso-8859-1" || Name == "latin1" || Name == "us-ascii")
    Name = "windows-1252";
  std::string Out = convert(Bytes, Name);
  // Nothing out of something in is how convert shows that iconv does not know the charset name.
  if (Out.empty() && !Bytes.empty())
    Out = convert(Bytes, "windows-1252");
  return validUtf8(Out);
}

} // namespace lumivox::web
