/*
 * Keeps messages as numbered file pairs in folders and fills the mail list from them. Numbering
 * and listing both rest on storedMessageFiles, which reads the folder anew each time, so files
 * added or removed by hand are taken into account. Paths come in Windows form and are mapped
 * before std::filesystem sees them. Each row LoadMailFolder adds owns a heap record that
 * freeMailRowData must release.
 */
#include "qw5/mail/MailSupport.h"

#include "language/LanguageChecks.h"
#include "platform/os/Files.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/mail/MailMessage.h"

#include <climits>
#include <filesystem>
#include <set>

namespace lumivox::qw5 {

namespace {

namespace fs = std::filesystem;

// The folder of a Windows path, made when missing (its parent must exist);
// false when it neither is nor could be made (a file in its place, say).
bool ensureFolder(const AnsiString& Folder)
{
  if (DirectoryExists(Folder))
    return true;
  const fs::path Mapped = mapPath(Folder);
  fs::path Parent = Mapped.parent_path();
  fs::path Target = Mapped;
  if (!Parent.empty()) {
    // The parent as it stands on disk, whatever its letter case.
    if (std::optional<fs::path> P = findExisting(Parent))
      Target = *P / Mapped.filename();
  }
  std::error_code E;
  // Makes one level only, which is why callers ensure "mail" before a folder inside it. The answer
  // comes from the test below and not from this call's error, so a folder that appeared in the
  // meantime counts as success.
  fs::create_directory(Target, E);
  return fs::is_directory(Target, E);
}

AnsiString withoutTrailingSeparator(AnsiString Path)
{
  // To std::filesystem a path ending in a separator has an empty filename() and itself as parent,
  // which would upset the parent lookup in ensureFolder.
  while (!Path.empty() && (Path.back() == '\\' || Path.back() == '/'))
    Path.pop_back();
  return Path;
}

// A message number: decimal digits only, small enough that one more fits.
bool messageNumber(const std::string& Stem, int& Number)
{
  // Ten digits hold every int and cannot overflow the long long below. Leading zeros are allowed:
  // "0007" gives 7.
  if (Stem.empty() || Stem.size() > 10)
    return false;
  long long Value = 0;
  for (char C : Stem) {
    if (C < '0' || C > '9')
      return false;
    Value = Value * 10 + (C - '0');
  }
  // 2147483646 passes and 2147483647 does not, because saveInto adds one to the highest number.
  // Number is left untouched on every refusal.
  if (Value >= INT_MAX)
    return false;
  Number = static_cast<int>(Value);
  return true;
}

bool isKqm(const fs::path& Name)
{
  const std::string Ext = Name.extension().string();
  // Setting bit 0x20 turns an ASCII capital into its small letter, 'K' (0x4B) into 'k' (0x6B),
  // without regard to the locale.
  return Ext.size() == 4 && Ext[0] == '.' && (Ext[1] | 0x20) == 'k' && (Ext[2] | 0x20) == 'q' &&
         (Ext[3] | 0x20) == 'm';
}

// A bad file is noted once a run, not at every listing of its folder.
// Why names the file.
void noteUnreadable(const AnsiString& File, const AnsiString& Why)
{
  static std::set<fs::path> Noted;
  std::error_code E;
  // insert reports true only for a path not yet in the set. The path is made absolute so that the
  // same relative name under another current folder counts as another file.
  if (Noted.insert(fs::absolute(mapPath(File), E)).second)
    lumivox::language::appendToErrorLog("LoadMailFolder - not listed: " + Why);
}

} // namespace

std::vector<AnsiString> storedMessageFiles(const AnsiString& Path)
{
  std::vector<AnsiString> Names;
  const fs::path Folder = resolveForReading(withoutTrailingSeparator(Path));
  std::error_code E;
  if (!fs::is_directory(Folder, E))
    return Names;
  // The order is whatever the directory gives, not by number. An error while stepping ends the
  // loop and keeps the names found so far.
  for (fs::directory_iterator It(Folder, E), End; !E && It != End; It.increment(E)) {
    // An error code of its own, so that one file that cannot be examined is skipped without ending
    // the listing through E.
    std::error_code F;
    if (It->is_regular_file(F) && isKqm(It->path().filename()))
      Names.push_back(It->path().filename().string());
  }
  return Names;
}

int NextMailIndex(const AnsiString& Folder, const std::function<void(const AnsiString&)>& Tell)
{
  const AnsiString Path = AnsiString(MailFolderName) + "\\" + Folder;
  if (!ensureFolder(MailFolderName) || !ensureFolder(Path)) {
    Tell("PROBLEM: Kan ikke oprette folder til Email");
    return -1;
  }
  // Compares numbers, not names, so 10 ranks above 9. Gaps are not filled: with 1 and 5 stored the
  // result is 5.
  int Highest = 0;
  for (const AnsiString& Name : storedMessageFiles(Path)) {
    int Number = 0;
    if (messageNumber(fs::path(Name).stem().string(), Number) && Number > Highest)
      Highest = Number;
  }
  return Highest;
}

void freeMailRowData(TObject*, TListItem* Item)
{
  delete static_cast<Tinboxdata*>(Item->Data);
  // Cleared so that a second call for the same row deletes a null pointer, which does nothing.
  Item->Data = nullptr;
}

AnsiString mailDateText(std::time_t Date)
{
  if (Date == 0)
    return AnsiString();
  std::tm Local{};
  localtime_r(&Date, &Local);
  char Text[32] = {};
  std::strftime(Text, sizeof Text, "%d-%m-%y %H:%M", &Local);
  return Text;
}

void LoadMailFolder(const AnsiString& Path, TListView& List,
                    const std::function<void()>& TellCannotCreate)
{
  if (!ensureFolder(MailFolderName) || !ensureFolder(withoutTrailingSeparator(Path))) {
    TellCannotCreate();
    return;
  }
  List.Items()->Clear();
  // An exact comparison: the path needs this letter case and the last backslash for senders to be
  // shown. The last separator also matters below, where the file name is simply appended to Path.
  const bool Inbox = Path == "mail\\inbox\\";
  for (const AnsiString& Name : storedMessageFiles(Path)) {
    const AnsiString File = Path + Name;
    TIdMessage Message;
    try {
      Message.LoadFromFile(File);
    } catch (const std::exception& E) {
      noteUnreadable(File, E.what());
      continue;
    }
    auto Data = std::make_unique<Tinboxdata>();
    Data->date = Message.Date;
    Data->address = Inbox ? Message.From.Text() : Message.Recipients.EMailAddresses();
    Data->subject = Message.Subject;
    Data->filename = File;
    TListItem* Row = List.Items()->Add();
    Row->SetCaption(Data->address);
    Row->SubItems()->Add(Data->subject);
    Row->SubItems()->Add(mailDateText(Data->date));
    // The row takes ownership only here, as the last step; until then the unique_ptr frees the
    // record if something above throws.
    Row->Data = Data.release();
  }
}

void BodyFileLines(const TIdMessage& Message, TStringList& Lines)
{
  Lines.Clear();
  if (Message.MessageParts.empty()) {
    Lines.Assign(Message.Body);
    return;
  }
  const TIdText* Last = nullptr;
  // Runs through all parts without stopping, so a later text part replaces an earlier one: for
  // plain text, HTML text and an attachment, the HTML lines are taken.
  for (const auto& Part : Message.MessageParts)
    if (const auto* T = dynamic_cast<const TIdText*>(Part.get()))
      Last = T;
  if (Last)
    Lines.Assign(Last->Body);
}

void SaveMessagePair(const TIdMessage& Message, const AnsiString& MessageFile,
                     const AnsiString& BodyFile)
{
  Message.SaveToFile(MessageFile);
  TStringList Lines;
  BodyFileLines(Message, Lines);
  Lines.SaveToFile(BodyFile);
}

} // namespace lumivox::qw5
