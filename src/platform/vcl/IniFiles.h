#pragma once
#include "platform/vcl/Strings.h"
#include "platform/vcl/SysUtils.h"

#include <filesystem>
#include <memory>

class TStrings;

// Raised when an ini file cannot be written: "Unable to write to <full name>".
class EIniFileException : public Exception {
public:
  using Exception::Exception;
};

// An ini file read and written the way the Windows profile functions do it,
// since stored settings files rely on their rules:
//  - sections and keys compare ignoring case; lines starting with ";" are
//    comments; where a key (or a section) appears twice, the first one counts;
//  - a value is trimmed and loses one pair of surrounding quotes (" or '); a
//    value read as text is cut to 2047 characters;
//  - every read looks at the file as it is now, and every write goes to the
//    file at once (whole, through an atomic replace), changing only the lines
//    it must: other keys, comments and blank lines stay as they were;
//  - the file is 8-bit text; reading takes CR LF and LF, writing uses CR LF;
//  - a value that a read would trim or unquote is written in quotes, so that
//    every value written reads back as it was;
//  - a file that is there but cannot be read is never written (the write
//    raises EIniFileException): it would lose the lines it could not see.
// A section, key or value holding CR or LF is refused with an Exception: it
// would plant keys of its own in the file.
class TIniFile {
public:
  // The name may be a Windows path (lumivox::mapPath); an existing file whose
  // exact name is missing is found case-insensitively.
  explicit TIniFile(const AnsiString& FileName);
  virtual ~TIniFile() = default;

  AnsiString FileName() const { return FFileName; }
  // Every write leaves the file 0600, whatever mode it had (for files holding
  // passwords). Without it an existing file keeps its permissions.
  void SetOwnerOnly(bool Value) { FOwnerOnly = Value; }
  bool OwnerOnly() const { return FOwnerOnly; }

  AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident,
                        const AnsiString& Default) const;
  void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value);
  // Decimal, or hexadecimal after "0x"/"0X" (or "$"); anything else gives Default.
  int ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) const;
  void WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value);
  // An integer that is not 0; written as 1 or 0.
  bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) const;
  void WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);

  // The key names of a section, each once, in file order.
  void ReadSection(const AnsiString& Section, TStrings& Strings) const;
  void ReadSections(TStrings& Strings) const;
  // "key=value" lines, the values as ReadString gives them.
  void ReadSectionValues(const AnsiString& Section, TStrings& Strings) const;
  // A section counts when it holds at least one key.
  bool SectionExists(const AnsiString& Section) const;
  bool ValueExists(const AnsiString& Section, const AnsiString& Ident) const;
  // Removes the section with all its lines (every copy of it).
  void EraseSection(const AnsiString& Section);
  // Removes the key (every copy of it in the section, so no older one shows).
  void DeleteKey(const AnsiString& Section, const AnsiString& Ident);
  // What is wrong with the file as it is now, for telling the user: empty
  // when every line is blank, a comment, a section or a key (or there is no
  // file); else which line is not, or that the file cannot be read. A bad
  // line is skipped by every read and kept as it is by every write.
  AnsiString Damage() const;

  // Writes are already on disk; kept for callers that flush.
  void UpdateFile() {}

  struct Cache;

private:
  std::filesystem::path currentPath() const;
  // The file's lines as last read, read again only when the file changed.
  const Cache& lines() const;
  void forget() const;
  AnsiString FFileName;
  std::filesystem::path FPath;
  bool FOwnerOnly = false;
  mutable std::shared_ptr<Cache> FCache;
};
