#include "platform/vcl/IniFiles.h"

#include "platform/os/Files.h"
#include "platform/vcl/Classes.h"

#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxReadLength = 2047;

struct IniLine {
  enum Kind { other, section, key };
  AnsiString text; // the line as it stands in the file
  Kind kind = other;
  AnsiString name;  // section or key name, trimmed
  AnsiString value; // key value, trimmed, quotes still on
};

IniLine parseLine(AnsiString text)
{
  IniLine line;
  line.text = std::move(text);
  AnsiString t = Trim(line.text);
  if (t.empty() || t[0] == ';')
    return line;
  if (t[0] == '[') {
    auto close = t.find(']');
    line.kind = IniLine::section;
    line.name = Trim(t.substr(1, close == AnsiString::npos ? AnsiString::npos : close - 1));
    return line;
  }
  auto eq = t.find('=');
  if (eq == AnsiString::npos)
    return line;
  line.kind = IniLine::key;
  line.name = Trim(t.substr(0, eq));
  line.value = Trim(t.substr(eq + 1));
  return line;
}

using IniLines = std::vector<IniLine>;

// A file that is missing or cannot be read reads as empty.
IniLines readLines(const fs::path& path, bool* unreadable = nullptr)
{
  IniLines lines;
  std::string bytes;
  if (!lumivox::readFile(path, bytes)) {
    std::error_code ec;
    if (unreadable)
      *unreadable = fs::exists(path, ec);
    return lines;
  }
  std::string text = lumivox::toLf(bytes);
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    lines.push_back(parseLine(text.substr(start, end - start)));
    start = end + 1;
  }
  return lines;
}

AnsiString unquote(const AnsiString& v)
{
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

// The value as it must stand in the file to read back as it is: one that a
// read would trim or unquote is put in quotes, which a read takes off again.
AnsiString quotedForWrite(const AnsiString& v)
{
  if (Trim(v) == v && unquote(v) == v)
    return v;
  return "\"" + v + "\"";
}

// Index of the line of the key that a read finds, if any.
std::optional<std::size_t> findKey(const IniLines& lines, const AnsiString& Section,
                                   const AnsiString& Ident)
{
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& l = lines[i];
    if (l.kind == IniLine::section)
      inSection = SameText(l.name, Section);
    else if (inSection && l.kind == IniLine::key && SameText(l.name, Ident))
      return i;
  }
  return std::nullopt;
}

// Adds name unless a spelling of it (ignoring case) is there: the first counts.
bool addOnce(std::vector<AnsiString>& names, const AnsiString& name)
{
  for (const AnsiString& n : names)
    if (SameText(n, name))
      return false;
  names.push_back(name);
  return true;
}

// Key names of the section, each once, first spelling.
std::vector<AnsiString> keysOf(const IniLines& lines, const AnsiString& Section)
{
  std::vector<AnsiString> keys;
  bool inSection = false;
  for (const IniLine& l : lines) {
    if (l.kind == IniLine::section)
      inSection = SameText(l.name, Section);
    else if (inSection && l.kind == IniLine::key)
      addOnce(keys, l.name);
  }
  return keys;
}

void refuseLineBreaks(const AnsiString& what, const AnsiString& text)
{
  if (text.find_first_of("\r\n") != AnsiString::npos)
    throw Exception("An ini file " + what + " cannot hold a line break");
}

} // namespace

// What identifies one state of the file: a write by anyone (ours replace
// the file), a change of its permissions, and its size change one of these.
struct TIniFile::Cache {
  bool valid = false;
  fs::path path;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};
  timespec ctime{};
  IniLines lines;

  bool same(const fs::path& p, const struct stat& st) const
  {
    return valid && p == path && st.st_dev == dev && st.st_ino == ino && st.st_size == size &&
           st.st_mtim.tv_sec == mtime.tv_sec && st.st_mtim.tv_nsec == mtime.tv_nsec &&
           st.st_ctim.tv_sec == ctime.tv_sec && st.st_ctim.tv_nsec == ctime.tv_nsec;
  }
};

const TIniFile::Cache& TIniFile::lines() const
{
  if (!FCache)
    FCache = std::make_shared<Cache>();
  Cache& c = *FCache;
  const fs::path path = currentPath();
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
    c.valid = false;
    c.lines = readLines(path); // missing, a folder: reads as empty
    return c;
  }
  if (c.same(path, st))
    return c;
  c.lines = readLines(path);
  c.valid = true;
  c.path = path;
  c.dev = st.st_dev;
  c.ino = st.st_ino;
  c.size = st.st_size;
  c.mtime = st.st_mtim;
  c.ctime = st.st_ctim;
  return c;
}

void TIniFile::forget() const
{
  if (FCache)
    FCache->valid = false;
}

TIniFile::TIniFile(const AnsiString& FileName) : FFileName(FileName)
{
  FPath = lumivox::mapPath(FileName);
  std::error_code ec;
  if (FPath.is_relative()) {
    fs::path abs = fs::absolute(FPath, ec);
    if (!ec)
      FPath = abs;
  }
}

fs::path TIniFile::currentPath() const
{
  if (auto found = lumivox::findExisting(FPath))
    return *found;
  return FPath;
}

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                const AnsiString& Default) const
{
  const IniLines& lines = this->lines().lines;
  auto at = findKey(lines, Section, Ident);
  if (!at)
    return Default;
  return unquote(lines[*at].value).substr(0, kMaxReadLength);
}

namespace {

void save(const fs::path& path, const IniLines& lines, bool ownerOnly)
{
  std::string bytes;
  for (const IniLine& l : lines) {
    bytes += l.text;
    bytes += "\r\n";
  }
  auto fail = [&] { throw EIniFileException("Unable to write to " + path.string()); };
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 &&
      ((st.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0))
    fail(); // a read-only file stays as it is, even for a user who could replace it
  try {
    // A file that holds passwords is the owner's alone after every write,
    // whatever mode it had (a copied one may be world-readable).
    if (ownerOnly)
      lumivox::writeFileAtomic(path, bytes, true);
    else
      lumivox::replaceFileKeepingMode(path, bytes);
  } catch (const EInOutError&) {
    fail();
  }
}

// The lines a write starts from. A file that is there but cannot be read is
// not written: the write would lose every line it could not see.
IniLines readLinesForWrite(const fs::path& path)
{
  bool unreadable = false;
  IniLines lines = readLines(path, &unreadable);
  if (unreadable)
    throw EIniFileException("Unable to write to " + path.string());
  return lines;
}

// Drops the lines of Section (every copy of it) that doomed picks, its heading
// included when doomed takes it; the file is written only when a line went.
template <class Doomed>
void removeLines(const fs::path& path, const AnsiString& Section, bool ownerOnly, Doomed doomed)
{
  IniLines lines = readLinesForWrite(path);
  IniLines kept;
  bool inSection = false;
  bool changed = false;
  for (IniLine& l : lines) {
    if (l.kind == IniLine::section)
      inSection = SameText(l.name, Section);
    if (inSection && doomed(l))
      changed = true;
    else
      kept.push_back(std::move(l));
  }
  if (changed)
    save(path, kept, ownerOnly);
}

} // namespace

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident,
                           const AnsiString& Value)
{
  refuseLineBreaks("section", Section);
  refuseLineBreaks("key", Ident);
  refuseLineBreaks("value", Value);
  forget();
  fs::path path = currentPath();
  IniLines lines = readLinesForWrite(path);
  const AnsiString stored = quotedForWrite(Value);
  if (auto at = findKey(lines, Section, Ident)) {
    lines[*at] = parseLine(lines[*at].name + "=" + stored);
    save(path, lines, FOwnerOnly);
    return;
  }
  // A new key goes after the last line of the first copy of its section that
  // is not blank, so that a blank line before the next section stays there.
  std::optional<std::size_t> insertAt;
  bool inSection = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& l = lines[i];
    if (l.kind == IniLine::section) {
      if (insertAt)
        break;
      inSection = SameText(l.name, Section);
      if (inSection)
        insertAt = i + 1;
    } else if (inSection && !Trim(l.text).empty()) {
      insertAt = i + 1;
    }
  }
  IniLine entry = parseLine(Ident + "=" + stored);
  if (insertAt) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*insertAt), entry);
  } else {
    if (!lines.empty() && !Trim(lines.back().text).empty())
      lines.push_back(parseLine(""));
    lines.push_back(parseLine("[" + Section + "]"));
    lines.push_back(entry);
  }
  save(path, lines, FOwnerOnly);
}

int TIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) const
{
  return StrToIntDef(ReadString(Section, Ident, ""), Default);
}

void TIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value)
{
  WriteString(Section, Ident, IntToStr(Value));
}

bool TIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) const
{
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value)
{
  WriteString(Section, Ident, Value ? "1" : "0");
}

void TIniFile::ReadSection(const AnsiString& Section, TStrings& Strings) const
{
  Strings.Clear();
  for (const AnsiString& k : keysOf(lines().lines, Section))
    Strings.Add(k);
}

void TIniFile::ReadSections(TStrings& Strings) const
{
  Strings.Clear();
  std::vector<AnsiString> names;
  for (const IniLine& l : lines().lines)
    if (l.kind == IniLine::section && addOnce(names, l.name))
      Strings.Add(l.name);
}

void TIniFile::ReadSectionValues(const AnsiString& Section, TStrings& Strings) const
{
  Strings.Clear();
  const IniLines& lines = this->lines().lines;
  for (const AnsiString& k : keysOf(lines, Section)) {
    auto at = findKey(lines, Section, k);
    Strings.Add(k + "=" + unquote(lines[*at].value).substr(0, kMaxReadLength));
  }
}

bool TIniFile::SectionExists(const AnsiString& Section) const
{
  return !keysOf(lines().lines, Section).empty();
}

bool TIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident) const
{
  return findKey(lines().lines, Section, Ident).has_value();
}

AnsiString TIniFile::Damage() const
{
  bool unreadable = false;
  const IniLines lines = readLines(currentPath(), &unreadable);
  if (unreadable)
    return "it cannot be read";
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const IniLine& l = lines[i];
    bool control = false;
    for (char c : l.text)
      if (static_cast<unsigned char>(c) < 32 && c != '\t')
        control = true;
    const AnsiString t = Trim(l.text);
    const bool bad = control || (l.kind == IniLine::other && !t.empty() && t[0] != ';') ||
                     (l.kind == IniLine::section && t.back() != ']');
    if (!bad)
      continue;
    // Control bytes shown as "?", so that the user sees where they stand.
    AnsiString visible;
    for (char c : l.text)
      visible += static_cast<unsigned char>(c) < 32 && c != '\t' ? '?' : c;
    visible = Trim(visible);
    AnsiString shown = visible.substr(0, 40);
    if (visible.size() > 40)
      shown += "...";
    return "line " + std::to_string(i + 1) + " (\"" + shown + "\") is not a setting";
  }
  return "";
}

void TIniFile::EraseSection(const AnsiString& Section)
{
  forget();
  removeLines(currentPath(), Section, FOwnerOnly, [](const IniLine&) { return true; });
}

void TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident)
{
  forget();
  removeLines(currentPath(), Section, FOwnerOnly,
              [&](const IniLine& l) { return l.kind == IniLine::key && SameText(l.name, Ident); });
}
