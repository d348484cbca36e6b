#pragma once
#include "platform/os/Exception.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Strings.h"

#include <cstddef>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The mail messages the program keeps, reads and writes: addresses, address
// lists, text parts, attachments and whole messages, parsed and written by
// GMime. Texts are 8-bit in the ANSI code page, as the rest of the program
// holds them; the files are Internet messages in UTF-8 where they need more
// than ASCII.

// A message, an address list or a stored file that cannot be read.
class EIdMessageError : public Exception {
public:
  using Exception::Exception;
};

// One mailbox: a display name (may be empty) and an address.
class TIdEMailAddressItem {
public:
  TIdEMailAddressItem() = default;
  TIdEMailAddressItem(AnsiString AName, AnsiString AAddress)
      : Name(std::move(AName)), Address(std::move(AAddress))
  {
  }
  AnsiString Name;
  AnsiString Address;

  // The mailbox as written in a header: the bare address without a name,
  // else the name (quoted when it holds a special or a control character:
  // more than atoms and blanks), a blank and the address in angle brackets.
  AnsiString Text() const;
  // Takes the first mailbox of the text; a text without one leaves the
  // name empty and keeps the text, blanks trimmed, as the address.
  void SetText(const AnsiString& Value);
  bool operator==(const TIdEMailAddressItem&) const = default;
};

// An ordered list of mailboxes.
class TIdEMailAddressList {
public:
  int Count() const { return static_cast<int>(m_items.size()); }
  TIdEMailAddressItem& operator[](int Index) { return m_items.at(std::size_t(Index)); }
  const TIdEMailAddressItem& operator[](int Index) const { return m_items.at(std::size_t(Index)); }
  TIdEMailAddressItem& Add() { return m_items.emplace_back(); }
  void Add(const TIdEMailAddressItem& Item) { m_items.push_back(Item); }
  void Clear() { m_items.clear(); }
  auto begin() const { return m_items.begin(); }
  auto end() const { return m_items.end(); }

  // The text forms of the entries joined by ", ".
  AnsiString EMailAddresses() const;
  // Replaces the entries with the mailboxes of an RFC 822 address list
  // (groups give their members). Throws EIdMessageError on a text that is
  // not empty and holds no mailbox.
  void SetEMailAddresses(const AnsiString& Value);
  // The mailboxes of an RFC 822 address list; none for text without any.
  static std::vector<TIdEMailAddressItem> parse(const AnsiString& Value);

  bool operator==(const TIdEMailAddressList&) const = default;

private:
  std::vector<TIdEMailAddressItem> m_items;
};

// A part of a multipart message: a text part or an attachment.
class TIdMessagePart {
public:
  virtual ~TIdMessagePart() = default;
  AnsiString ContentType;
};

class TIdText : public TIdMessagePart {
public:
  TIdText() { ContentType = "text/plain"; }
  TStringList Body;
};

class TIdAttachment : public TIdMessagePart {
public:
  TIdAttachment() { ContentType = "application/octet-stream"; }
  // The name the sender gave, as it came (it may carry folders).
  AnsiString FileName;
  // The decoded contents.
  std::string Content;
  // Writes the contents whole or not at all; throws EInOutError.
  void SaveToFile(const AnsiString& Name) const;
};

// A whole message. A message with parts keeps its text in its text parts
// and leaves Body empty; one without keeps its text in Body.
class TIdMessage {
public:
  TIdEMailAddressItem From;
  TIdEMailAddressList Recipients;
  TIdEMailAddressList CCList;
  // Sent, never stored: a stored message reads back without it.
  TIdEMailAddressList BCCList;
  TIdEMailAddressList ReplyTo;
  AnsiString Subject;
  // Seconds since 1970 (UTC); 0 for a message without a date.
  std::time_t Date = 0;
  TStringList Body;
  std::vector<std::unique_ptr<TIdMessagePart>> MessageParts;

  TIdText& AddText();
  TIdAttachment& AddAttachment(const AnsiString& FileName, std::string Content);
  // Everything: headers, address lists, body and parts.
  void Clear();

  // The message as it is sent: headers, an empty line and the body, lines
  // ended by CR LF. No blind-copy header.
  std::string toInternetMessage() const;
  // Reads an Internet message. Throws EIdMessageError when the bytes hold
  // no message at all (nothing, or no header).
  void fromInternetMessage(std::string_view Bytes);

  // The stored form: the message as in the SMTP DATA phase, a line that
  // begins with "." given one more, and a last line of one ".".
  std::string saveToBytes() const;
  // Reads the stored form; bytes without the last "." line are read as a
  // plain Internet message (a message another program put there). The
  // message is replaced only when reading succeeds; throws EIdMessageError.
  void loadFromBytes(std::string_view Bytes);
  // The same on a file, written whole or not at all (EInOutError); reading
  // throws EIdMessageError naming the file.
  void SaveToFile(const AnsiString& FileName) const;
  void LoadFromFile(const AnsiString& FileName);
};

namespace lumivox::mail {
// Dot-stuffing of the stored form, apart for the tests: every line ended by
// CR LF on the way out.
std::string dotStuff(std::string_view Message);
// Undoes dotStuff; false (Message untouched) when the last line is not ".".
bool dotUnstuff(std::string_view Stored, std::string& Message);
} // namespace lumivox::mail
