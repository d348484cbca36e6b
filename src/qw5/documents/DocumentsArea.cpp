/*
 * Carries out the document events: saving, loading, printing, the file lists and PDF pages.
 * perform hands each event to a method. A scan fills two indexes, by name and by date, from which
 * FillFileList builds the rows; choosing a row later looks its full name up in the index again, so
 * a scan comes first. CurrentFolder, set by the last accepted scan, decides where a text is saved
 * and what loading, the preview and the page keys do. The ways of saving meet in saveUnder, and a
 * text saved or loaded goes to the top of the recent files.
 */
#include "qw5/documents/DocumentsArea.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/MyAssert.h"
#include "controls/StringIniFileItem.h"
#include "platform/os/CodePage.h"
#include "platform/os/Exception.h"
#include "platform/os/Files.h"
#include "platform/pdf/PdfView.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "platform/xml/XmlDocument.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>

namespace lumivox::qw5 {

namespace {

namespace fs = std::filesystem;

// The name the editor holds while saveByGeneratedFileName asks it for a generated one.
const AnsiString kUntitled = "Uden_titel";
const WideString kRecentFileList = u"recentFile.xml";
// Counts the newest entry too: adding an eleventh path drops the oldest.
constexpr std::size_t kMaxRecentFiles = 10;

// The class library's trim: every character of code 32 or less at both ends.
template <class S> S trimmed(const S& Text)
{
  std::size_t First = 0;
  std::size_t Last = Text.size();
  // A negative char turns into a very large unsigned number here, so accented letters are not
  // taken for blanks. Text of blanks alone ends with First equal to Last and gives an empty
  // string.
  while (First < Last && static_cast<unsigned>(Text[First]) <= 32)
    ++First;
  while (Last > First && static_cast<unsigned>(Text[Last - 1]) <= 32)
    --Last;
  return Text.substr(First, Last - First);
}

// Blank: nothing but spaces (32).
template <class S> bool blank(const S& Text)
{
  // Empty text counts as blank too; a tab does not.
  return std::all_of(Text.begin(), Text.end(), [](auto c) { return c == ' '; });
}

// What follows the last "\", "/" or ":".
template <class S> S fileNamePart(const S& Name)
{
  std::size_t Cut = 0;
  for (std::size_t i = 0; i < Name.size(); ++i)
    if (Name[i] == '\\' || Name[i] == '/' || Name[i] == ':')
      Cut = i + 1;
  // "text\a.rtf" gives "a.rtf", a name without a separator comes back whole, and "text\" gives an
  // empty name, which saveUnder refuses.
  return Name.substr(Cut);
}

// The extension, trimmed, is empty: from the last "." of the file-name part.
template <class S> bool hasNoExtension(const S& Name)
{
  // Only the file-name part is searched, so a dot in a folder does not count: "a.b\letter" has no
  // extension.
  const S Part = fileNamePart(Name);
  const std::size_t Dot = Part.rfind('.');
  return Dot == S::npos || trimmed(Part.substr(Dot)).empty();
}

fs::path diskPath(const AnsiString& Path)
{
  // The 8-bit text is in the ANSI code page while mapPath is handed UTF-8, so it is converted
  // first.
  return mapPath(ansiToUtf8(Path, ansiCodePage()));
}

fs::path diskPath(const WideString& Path)
{
  return mapPath(toUtf8(Path));
}

// A folder the lists may name: relative, inside the working folder.
bool confinedFolder(const AnsiString& Folder)
{
  // Refuses an empty folder, one that starts at a root, and one with a drive such as "C:".
  if (Folder.empty() || Folder[0] == '\\' || Folder[0] == '/' ||
      (Folder.size() >= 2 && Folder[1] == ':'))
    return false;
  // Parts are compared whole: a folder called "a..b" passes, a part that is exactly ".." does not.
  for (const fs::path& Part : diskPath(Folder))
    if (Part == "..")
      return false;
  return true;
}

// A path of a list names an existing file; a list made on Windows may
// differ from the disk in letter case.
bool namesAFile(const WideString& Path)
{
  std::error_code Ec;
  const std::optional<fs::path> Found = findExisting(diskPath(Path));
  // The form with an error code does not throw; a file whose state cannot be read counts as not
  // there.
  return Found && fs::is_regular_file(*Found, Ec);
}

bool validUtf8(const std::string& Name)
{
  // The lists hold names as wide text and open files from it, so a name must survive the way there
  // and back byte for byte.
  return toUtf8(fromUtf8(Name)) == Name;
}

bool sameExtension(const std::string& Name, const AnsiString& Extension)
{
  // "*" also takes names that have no dot at all.
  if (Extension == "*")
    return true;
  const std::size_t Dot = Name.rfind('.');
  if (Dot == std::string::npos)
    return false;
  const std::string Ext = Name.substr(Dot + 1);
  // The sizes are compared first because std::equal reads as many characters from Extension as Ext
  // has.
  return Ext.size() == Extension.size() &&
         std::equal(Ext.begin(), Ext.end(), Extension.begin(), [](char a, char b) {
           // tolower is undefined for negative values other than EOF, hence the casts.
           return std::tolower(static_cast<unsigned char>(a)) ==
                  std::tolower(static_cast<unsigned char>(b));
         });
}

// Days from 1 January 1970 to the civil date.
long daysFromCivil(int y, int m, int d)
{
  // The year is counted from March, which puts the leap day at its end: January and February
  // belong to the year before. 1 January 1970 comes out as 0 and 30 December 1899 as -25569.
  y -= m <= 2;
  // Integer division cuts towards zero; taking 399 off first makes negative years round down to
  // their era.
  const long Era = (y >= 0 ? y : y - 399) / 400;
  const long Yoe = y - Era * 400;
  const long Doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const long Doe = Yoe * 365 + Yoe / 4 - Yoe / 100 + Doy;
  return Era * 146097 + Doe - 719468;
}

// The last write of the entry as the class library's date: local time, in
// the 2-second steps of the directory entry, or the day alone.
double entryDate(const fs::directory_entry& Entry, bool DateOnly)
{
  // A time that cannot be read gives 0.0, which dateText shows as 30-12-1899.
  std::error_code Ec;
  const auto Written = Entry.last_write_time(Ec);
  if (Ec)
    return 0.0;
  const auto System = std::chrono::file_clock::to_sys(Written);
  const std::time_t T = std::chrono::system_clock::to_time_t(System);
  std::tm Local{};
  localtime_r(&T, &Local);
  const double Day =
      static_cast<double>(daysFromCivil(Local.tm_year + 1900, Local.tm_mon + 1, Local.tm_mday) -
                          daysFromCivil(1899, 12, 30));
  if (DateOnly)
    return Day;
  // Clearing the lowest bit rounds the seconds down to an even number. 12:00:07 on 1 January 1970
  // becomes 25569 + 43206 / 86400.
  const int Seconds = Local.tm_hour * 3600 + Local.tm_min * 60 + (Local.tm_sec & ~1);
  return Day + Seconds / 86400.0;
}

// "dd-mm-yyyy" of a date.
AnsiString dateText(double Date)
{
  // The cast drops the time of day. For 25569.5 this is 25569 - 25569 = 0, hence "01-01-1970".
  const long Days = static_cast<long>(Date) + daysFromCivil(1899, 12, 30);
  const std::time_t T = static_cast<std::time_t>(Days) * 86400;
  std::tm Utc{};
  // The date is in local time already, so it is taken apart as UTC; localtime_r would apply the
  // zone a second time and could show a neighbouring day.
  gmtime_r(&T, &Utc);
  char Text[16] = {};
  std::strftime(Text, sizeof Text, "%d-%m-%Y", &Utc);
  return Text;
}

AnsiString nowText()
{
  const std::time_t Now = std::time(nullptr);
  std::tm Local{};
  localtime_r(&Now, &Local);
  char Text[64] = {};
  std::strftime(Text, sizeof Text, "%d-%m-%Y %H:%M:%S", &Local);
  return Text;
}

// The 8-bit lower case of code page 1252 (the other code pages: ASCII only).
AnsiString lowerCase(AnsiString Text)
{
  const bool Latin = ansiCodePage() == CP_LATIN1;
  for (char& c : Text) {
    const auto u = static_cast<unsigned char>(c);
    // In both ranges the small letter lies 32 above the capital: 0xC6 (Æ) becomes 0xE6 (æ). 0xD7
    // is the multiplication sign and has no small form.
    if (u >= 'A' && u <= 'Z')
      c = static_cast<char>(u + 32);
    else if (Latin && u >= 0xC0 && u <= 0xDE && u != 0xD7)
      c = static_cast<char>(u + 32);
  }
  return Text;
}

std::string quoted(const WideString& Name)
{
  return "\"" + toUtf8(Name) + "\"";
}

} // namespace

// ---- Dispatch ---------------------------------------------------------------------------

bool DocumentsArea::perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int)
{
  // Events whose method returns nothing report success whatever came of them, so a layout's path
  // does not learn here that a save was refused or failed. Those that return a bool pass on the
  // user's answer or whether anything was found or opened.
  switch (Event) {
  case ePRINT:
    PrintEditorText();
    return true;
  case eSAVE:
    SaveEditorText();
    return true;
  case eCHECKTEXTCHANGEDBEFORESAVE:
    return checkTextChangedBeforeSave(Parameter);
  case eCHECKTEXTCHANGEDBEFORELOAD:
    return checkTextChangedBeforeLoad();
  case eSAVEBYGENERATEDFILENAME:
    saveByGeneratedFileName();
    return true;
  case eSAVEBYTHISFILENAME:
    saveByThisFileName(Parameter);
    return true;
  case eSORTFILELISTNAMEZTOA:
    sortFileList(1);
    return true;
  case eSORTFILELISTNAMEATOZ:
    sortFileList(0);
    return true;
  case eSORTFILELISTDATEOLDESTFIRST:
    sortFileList(2);
    return true;
  case eSORTFILELISTDATENEWESTFIRST:
    sortFileList(3);
    return true;
  case eLOADSELECTEDTEXT:
    return loadSelectedText();
  case eSETFILENAMEFROMINPUTANDSAVE:
    setFileNameFromInputAndSave();
    return true;
  case eCHECKTEXTCHANGEDBEFORENEW:
    return checkTextChangedBeforeNew();
  case ePAGEUP:
    pageKey(VK_PRIOR);
    return true;
  case ePAGEDOWN:
    pageKey(VK_NEXT);
    return true;
  case eLOADFILELIST:
    return loadFileList(Parameter);
  case ePDFSCALE:
    m_context.Pdf.setZoom(IntParameter);
    return true;
  case ePDFREADOUT:
  case ePDFREADSTOP:
    return true; // these succeed and do nothing
  case ePDFGOTOBEGIN:
    m_context.Pdf.gotoFirstPage();
    return true;
  case ePDFGOTOEND:
    m_context.Pdf.gotoLastPage();
    return true;
  case ePDFSEARCHFILE:
    searchFileList();
    return true;
  default:
    return askNotImplemented();
  }
}

WideString DocumentsArea::text(int Number, const char16_t* Default) const
{
  return m_context.Translate(Number, WideString(Default));
}

void DocumentsArea::tell(const WideString& Message) const
{
  m_context.ShowMessage(Message);
}

// ---- Saving -------------------------------------------------------------------------------

void DocumentsArea::SaveEditorText()
{
  const AnsiString& Name = m_context.Editor.Filename();
  if (blank(Name))
    return;
  // Any folder in the editor's name is cut off; the file goes to CurrentFolder.
  saveUnder(ansiToWide(trimmed(fileNamePart(Name))), hasNoExtension(Name));
}

// The same path as SaveEditorText, but from the wide PendingFileName instead of the editor's 8-bit
// name.
void DocumentsArea::SaveEditorTextWide()
{
  if (trimmed(PendingFileName).empty())
    return;
  saveUnder(trimmed(fileNamePart(PendingFileName)), hasNoExtension(PendingFileName));
}

// Checks the name, then the folder, then asks about overwriting, and only then writes. Each early
// return leaves the file on disk, the changed mark and the recent files as they were.
void DocumentsArea::saveUnder(const WideString& Part, bool AddExtension)
{
  if (Part.empty())
    return; // nothing after the last separator
  // A typed name stays in the folder: the separators are cut above, and the
  // folder itself or its parent is no name.
  if (Part == u"." || Part == u"..") {
    tell(text(49, u"File NOT saved - pick another name, and try again"));
    return;
  }
  // "letter" becomes "letter.rtf"; with CurrentFolder "text" the path below is then
  // "text\letter.rtf".
  const WideString Name = AddExtension ? Part + u".rtf" : Part;
  const fs::path Folder = diskPath(CurrentFolder);
  std::error_code Ec;
  if (!fs::is_directory(Folder, Ec)) {
    Ec.clear();
    // Something that exists here but is no folder, such as a file of that name, is left alone.
    // create_directory makes a single level, so a missing parent ends in the message as well.
    if (fs::exists(Folder, Ec) || !fs::create_directory(Folder, Ec) || Ec) {
      tell(text(47, u"Can't create folder for files. Unable to save"));
      return;
    }
  }
  const WideString Path = ansiToWide(CurrentFolder) + u"\\" + Name;
  // The question comes only when the file exists; a No ends the save with nothing written.
  if (fs::exists(diskPath(Path), Ec) &&
      !m_context.AskYesNo(
          text(48, u"File name already in use. Overwrite existing file on disk?"))) {
    tell(text(49, u"File NOT saved - pick another name, and try again"));
    return;
  }
  try {
    m_context.Editor.Lines()->SaveToFile(wideToAnsi(Path));
  } catch (const Exception& E) {
    // The text stays in the editor, still marked as changed.
    tell(text(49, u"File NOT saved - pick another name, and try again") + u"\n" +
         ansiToWide(E.Message));
    return;
  }
  // Reached only when SaveToFile did not throw, so the changed mark goes only once the text is on
  // disk.
  m_context.Editor.Modified = false;
  AddRecentFile(Path);
}

// Prepares the input field for a save: its caption, and the editor's present name as the
// suggestion, with ".rtf" added when it has no extension. setFileNameFromInputAndSave later reads
// what the user made of it.
bool DocumentsArea::checkTextChangedBeforeSave(const AnsiString& Caption)
{
  TKqEdit& Editor = m_context.Editor;
  m_context.InputCaption.SetCaption(ansiToWide(Caption));
  if (hasNoExtension(Editor.Filename()))
    Editor.SetFilename(Editor.Filename() + ".rtf");
  m_context.Input.SetText(Editor.Filename());
  // The suggested name is not something the user typed, so the field starts unmarked.
  m_context.Input.Modified = false;
  // A changed text goes on without a question; an unchanged one is saved only if the user insists.
  if (Editor.Modified)
    return true;
  return m_context.AskYesNo(
      text(71, u"File has not been changed - do you really want to save it?"));
}

void DocumentsArea::setFileNameFromInputAndSave()
{
  const AnsiString Typed = m_context.Input.GetText();
  if (blank(Typed))
    return;
  const int Language = static_cast<int>(m_context.Editor.LanguageCode);
  // For the Chinese languages the name goes through PendingFileName and the editor's own file name
  // stays as it was; for the others the typed name becomes the editor's.
  if (Language == Chinese || Language == ChineseNew) {
    PendingFileName = ansiToWide(Typed) + (hasNoExtension(Typed) ? WideString(u".rtf") : u"");
    SaveEditorTextWide();
  } else {
    m_context.Editor.SetFilename(Typed + (hasNoExtension(Typed) ? ".rtf" : ""));
    SaveEditorText();
  }
  // The field is emptied whether or not the save went through, so a refused name has to be typed
  // again. A blank entry returns above and stays in the field.
  m_context.Input.SetText(AnsiString());
}

void DocumentsArea::saveByThisFileName(const AnsiString& Name)
{
  // A blank parameter keeps the editor's name, so the event then works as a plain save.
  if (!trimmed(Name).empty())
    m_context.Editor.SetFilename(Name + (hasNoExtension(Name) ? ".rtf" : ""));
  SaveEditorText();
}

void DocumentsArea::saveByGeneratedFileName()
{
  TKqEdit& Editor = m_context.Editor;
  // Set before GenerateFilename runs, so the generated name does not start from the one the text
  // had before.
  Editor.SetFilename(kUntitled);
  const AnsiString Name = Editor.GenerateFilename();
  Editor.SetFilename(Name + (hasNoExtension(Name) ? ".rtf" : ""));
  SaveEditorText();
}

// ---- Loading, new text, printing ----------------------------------------------------------

bool DocumentsArea::checkTextChangedBeforeLoad()
{
  const TKqEdit& Editor = m_context.Editor;
  // A text of blanks alone is given up without a question, even when it is marked as changed.
  if (Editor.Modified && !trimmed(Editor.GetText()).empty() &&
      !m_context.AskYesNo(
          text(68, u"File has been changed - do you want to load another file without saving?")))
    return false;
  CurrentFolder = DefaultFolder;
  CurrentExtension = "rtf";
  // The empty folder stands for DefaultFolder, see ScanFiles.
  ScanFiles(AnsiString(), "rtf");
  if (FilesByName.empty()) {
    tell(text(69, u"No files found."));
    return false;
  }
  ListOrder = 0;
  FillFileList();
  return true;
}

// The folder of the last scan decides what opening a row means: a text goes to the editor, a PDF
// to the viewer, music and films to the media branch.
bool DocumentsArea::loadSelectedText()
{
  if (CurrentFolder == "text") {
    const WideString Name = selectedName();
    if (Name.empty())
      return false; // no row chosen: nothing to open
    const WideString Path = WideString(u"text\\") + Name;
    TKqEdit& Editor = m_context.Editor;
    try {
      // Read whole before the editor changes, so a file that cannot be read
      // leaves the text the user had.
      Editor.Lines()->LoadFromFile(wideToAnsi(Path));
    } catch (const Exception& E) {
      tell(ansiToWide(E.Message));
      return false;
    }
    // Only the file-name part is kept; saveUnder puts CurrentFolder in front again.
    Editor.SetFilename(wideToAnsi(fileNamePart(Path)));
    // The caret goes behind the last character, so typing continues the text.
    Editor.SetSelStart(static_cast<int>(Editor.GetText().size()));
    AddRecentFile(Path);
    return true;
  }
  if (CurrentFolder == "PDF")
    return OpenSelectedPdf();
  if ((CurrentFolder == "MUSIC" || CurrentFolder == "MOVIE") && m_context.MediaBranch)
    return m_context.MediaBranch(eLOADSELECTEDTEXT, CurrentFolder);
  // Other folders, and media without a MediaBranch, count as success with nothing opened.
  return true;
}

bool DocumentsArea::checkTextChangedBeforeNew()
{
  // Unlike before loading, a changed text is asked about even when it holds only blanks.
  if (m_context.Editor.Modified &&
      !m_context.AskYesNo(
          text(70, u"File has been changed - do you want to create a new file without saving?")))
    return false;
  m_context.Editor.NewText();
  if (m_context.TextChanged)
    m_context.TextChanged();
  return true;
}

void DocumentsArea::PrintEditorText()
{
  // The PDF printer has no unprintable edge, so the margins are the settings'.
  TPrinter* P = Printer();
  const int Dpi = P->Canvas()->PixelsPerInch();
  auto m = [Dpi](int Mm) {
    // Millimetres to printer dots, fractions cut: 10 mm at 300 dots an inch is 118.1, so 118.
    return static_cast<int>(static_cast<long double>(Mm) * (1.0L / 25.4L) * Dpi);
  };
  // The right and bottom margins are taken off the page size, since the rectangle wants the far
  // edges and not widths.
  const TRect Page(m(m_context.PrinterLeft.Default), m(m_context.PrinterTop.Default),
                   P->PageWidth() - m(m_context.PrinterRight.Default),
                   P->PageHeight() - m(m_context.PrinterBottom.Default));
  TKqEdit& Editor = m_context.Editor;
  // Set before Print, so the text is laid out for this page with these margins.
  Editor.PageRect = Page;
  try {
    Editor.Print(Editor.Filename());
  } catch (const Exception& E) {
    tell(u"The text could not be printed: " + ansiToWide(E.Message));
  }
}

AnsiString DocumentsArea::GetUserSentence(int n) const
{
  // Sentences are numbered from 1; 0, negative numbers and numbers past the end give empty text,
  // as does a null entry below.
  if (n < 1 || n > static_cast<int>(m_context.Sentences.size()))
    return AnsiString();
  const TStringIniFileItem* Item = m_context.Sentences[static_cast<std::size_t>(n - 1)];
  return Item ? trimmed(Item->Default) : AnsiString();
}

// ---- The folder scan and the file list ------------------------------------------------------

void DocumentsArea::scan(const AnsiString& Folder, const AnsiString& Extension, bool DateOnly)
{
  // Emptied before the folder is opened, so a folder that cannot be read leaves no files of the
  // previous one behind.
  FilesByName.clear();
  FilesByDate.clear();
  std::error_code Ec;
  fs::directory_iterator It(diskPath(Folder), Ec);
  if (Ec)
    return; // a folder that is not there (or is a file) holds nothing
  // The order of a directory listing is the file system's; by name it is the
  // same on every disk.
  std::vector<fs::directory_entry> Entries;
  // An increment that fails turns the iterator into the end iterator, so the loop stops and the
  // entries read so far are still listed.
  for (; It != fs::directory_iterator(); It.increment(Ec)) {
    if (Ec)
      break;
    Entries.push_back(*It);
  }
  std::sort(Entries.begin(), Entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  int Unreadable = 0;
  for (const fs::directory_entry& Entry : Entries) {
    const std::string Name = Entry.path().filename().string();
    // Hidden files, folders and other things that are not regular files are passed over, as are
    // other extensions.
    if (Name.empty() || Name[0] == '.' || !Entry.is_regular_file(Ec) ||
        !sameExtension(Name, Extension))
      continue;
    if (!validUtf8(Name)) {
      // Counted instead of told at once, so a folder with many such names brings one message.
      ++Unreadable;
      continue;
    }
    const WideString Wide = fromUtf8(Name);
    const double Date = entryDate(Entry, DateOnly);
    FilesByName.emplace(Wide, Date);
    // Files may share a date, above all when it is the day alone. The check below holds only while
    // this index keeps entries with equal dates side by side.
    FilesByDate.emplace(Date, Wide);
  }
  MyAssert(FilesByName.size() == FilesByDate.size(), "ScanFiles - the indexes differ");
  if (Unreadable > 0)
    tell(WideString(u"Some file names in the folder ") + quotedWide(Folder) +
         u" are not valid text; those files are not listed.");
}

WideString DocumentsArea::quotedWide(const AnsiString& Folder)
{
  return u"\"" + ansiToWide(Folder) + u"\"";
}

void DocumentsArea::ScanFiles(const AnsiString& Folder, const AnsiString& Extension)
{
  const AnsiString Scanned = Folder.empty() ? AnsiString(DefaultFolder) : Folder;
  // A refused folder leaves the indexes empty but CurrentFolder and CurrentExtension as they were.
  if (!confinedFolder(Scanned)) {
    FilesByName.clear();
    FilesByDate.clear();
    return;
  }
  CurrentFolder = Scanned;
  // No extension given means every file.
  CurrentExtension = Extension.empty() ? AnsiString("*") : Extension;
  scan(Scanned, CurrentExtension, false);
}

// The counterpart of ScanFiles for the media folders: the extension follows from the folder, and
// dates are the day alone.
void DocumentsArea::ScanMediaFiles(const AnsiString& Folder)
{
  const AnsiString Scanned = Folder.empty() ? AnsiString(DefaultFolder) : Folder;
  if (!confinedFolder(Scanned)) {
    FilesByName.clear();
    FilesByDate.clear();
    return;
  }
  CurrentFolder = Scanned;
  // A folder not named here keeps the extension of the last scan.
  if (Folder == "PDF")
    CurrentExtension = "PDF";
  else if (Folder == "MUSIC")
    CurrentExtension = "MP3";
  else if (Folder == "MOVIE" || Folder.empty())
    CurrentExtension = "*";
  scan(Scanned, CurrentExtension, true);
}

// Rebuilds the rows from the indexes in ListOrder: 0 and 1 go by name, 2 and 3 by date. The disk
// is not read again, so files added since the scan do not appear.
void DocumentsArea::FillFileList()
{
  MyAssert(FilesByName.size() == FilesByDate.size(), "FillFileList - the indexes differ");
  TTntListView& List = m_context.FileList;
  List.Items()->Clear();
  if (FilesByName.empty())
    return;
  auto row = [&](const WideString& Name, double Date, bool AtTop) {
    // Putting each row at the top turns the index round: entries read as a, b, c end up as c, b,
    // a. Orders 1 and 2 use this, 0 and 3 take the index as it stands.
    TListItem* Item = AtTop ? List.Items()->Insert(0) : List.Items()->Add();
    Item->SetCaption(wideToAnsi(Name));
    Item->SubItems()->Add(dateText(Date));
  };
  List.Items()->BeginUpdate();
  switch (ListOrder) {
  case 1:
    for (const auto& [Name, Date] : FilesByName)
      row(Name, Date, true);
    break;
  case 2:
    for (const auto& [Date, Name] : FilesByDate)
      row(Name, Date, true);
    break;
  case 3:
    for (const auto& [Date, Name] : FilesByDate)
      row(Name, Date, false);
    break;
  default:
    for (const auto& [Name, Date] : FilesByName)
      row(Name, Date, false);
    break;
  }
  List.Items()->EndUpdate();
  // There is a first row, since empty indexes returned above.
  List.SetSelected(List.Items()->Item(0));
}

void DocumentsArea::sortFileList(std::uint8_t Order)
{
  ListOrder = Order;
  FillFileList();
}

WideString DocumentsArea::selectedName() const
{
  const TListItem* Item = m_context.FileList.Selected();
  if (!Item)
    return WideString();
  // The row shows the name in 8 bits; the scan has it whole.
  for (const auto& Entry : FilesByName)
    if (wideToAnsi(Entry.first) == Item->Caption())
      return Entry.first;
  // A row that is not from the scan has only its caption to go by.
  return ansiToWide(Item->Caption());
}

void DocumentsArea::FileListSelectItem(TListItem* Item)
{
  // No preview without a row, in a window kind that shows the list alone, or while the pane is
  // hidden.
  if (!Item || m_context.WindowKind() == wsSHOWFILELISTWITHOUTDATA || !m_context.ShowFile.Visible())
    return;
  // Music leaves the pane as it is; other folders empty it, and only texts fill it again.
  if (CurrentFolder == "MUSIC")
    return;
  m_context.ShowFile.Lines()->Clear();
  if (CurrentFolder != "text")
    return;
  WideString Name = ansiToWide(Item->Caption());
  for (const auto& Entry : FilesByName)
    if (wideToAnsi(Entry.first) == Item->Caption())
      Name = Entry.first;
  try {
    m_context.ShowFile.Lines()->LoadFromFile(wideToAnsi(ansiToWide(CurrentFolder) + u"\\" + Name));
  } catch (const Exception&) {
    // A preview is only a look: a file gone since the scan (or a row of the
    // layout list) leaves the pane empty, with no dialog at each step.
  }
}

// Music lists belong to the media branch; the other folders are scanned here and shown by name
// from A to Z, whatever order was chosen before.
bool DocumentsArea::loadFileList(const AnsiString& Folder)
{
  if (Folder == "MUSIC")
    return m_context.MediaBranch ? m_context.MediaBranch(eLOADFILELIST, Folder)
                                 : askNotImplemented();
  ScanMediaFiles(Folder);
  if (FilesByName.empty()) {
    tell(text(69, u"No files found"));
    return false;
  }
  ListOrder = 0;
  FillFileList();
  return true;
}

// ---- Recent files and list files ------------------------------------------------------------

void DocumentsArea::LoadFileListXml(const WideString& Name, std::vector<WideString>& List)
{
  const fs::path Path = diskPath(Name);
  std::error_code Ec;
  // A list file that is not there is normal and brings no message.
  if (!fs::is_regular_file(Path, Ec))
    return;
  xml::Document Doc;
  try {
    Doc = xml::Document::loadFromFile(Path.string());
  } catch (const Exception& E) {
    // The list starts empty; the damaged file is kept beside, since the next
    // change writes the list anew.
    const WideString Kept = Name + u".damaged";
    std::string Bytes;
    bool Saved = false;
    // The copy is best effort: if reading or writing it fails, Saved stays false and the message
    // leaves out the sentence about the kept file.
    if (readFile(Path, Bytes)) {
      try {
        writeFileAtomic(diskPath(Kept), Bytes);
        Saved = true;
      } catch (const Exception&) {
      }
    }
    tell(u"The list file " + fromUtf8(quoted(Name)) + u" is damaged and was not read (" +
         ansiToWide(E.Message) + u")." +
         (Saved ? u" It is kept as " + fromUtf8(quoted(Kept)) + u"." : WideString()));
    return;
  }
  const xml::Node Root = Doc.root();
  // A well-formed file with another root element is passed over without a message.
  if (!Root || Root.name() != "FILES")
    return;
  for (const xml::Node& Child : Root.children()) {
    if (!Child.isElement())
      continue;
    WideString Entry;
    try {
      Entry = Child.text();
    } catch (const Exception&) {
      continue; // not a text element
    }
    // Entries whose file is gone are dropped on reading, so the list offers only files that were
    // there at that moment.
    if (Entry.size() > 1 && namesAFile(Entry))
      List.push_back(Entry);
  }
}

void DocumentsArea::LoadRecentFiles()
{
  // The entries are appended to RecentFiles, so a second call would list them twice.
  LoadFileListXml(kRecentFileList, m_context.RecentFiles);
}

namespace {

// The list file as the list-file format has it; entries a file cannot carry
// are left out.
void writeListFile(const WideString& Name, const std::vector<WideString>& List)
{
  // Failures leave here as exceptions; both callers turn them into a message.
  xml::Document Doc;
  xml::Node Root = Doc.createRoot("FILES");
  for (const WideString& Entry : List)
    if (xml::firstUnwritableChar(Entry) < 0)
      Root.addChild("FILE").setText(Entry);
  Doc.saveToFile(diskPath(Name));
}

} // namespace

void DocumentsArea::SaveFileListXml(const WideString& Name, const std::vector<WideString>& List)
{
  // An empty list is not written, so an existing file keeps its entries.
  if (List.empty())
    return;
  try {
    writeListFile(Name, List);
  } catch (const Exception& E) {
    tell(u"The list file " + fromUtf8(quoted(Name)) + u" could not be written (" +
         ansiToWide(E.Message) + u"); the file keeps what it held.");
  }
}

// Builds the list anew with Path in front and its older entry left out: a, b, c with b added
// becomes b, a, c. An empty Path just tidies and rewrites the list.
void DocumentsArea::AddRecentFile(const WideString& Path)
{
  std::vector<WideString> List;
  if (!Path.empty())
    List.push_back(Path);
  for (const WideString& Entry : m_context.RecentFiles) {
    if (List.size() >= kMaxRecentFiles)
      break;
    if (!Entry.empty() && Entry != Path)
      List.push_back(Entry);
  }
  // Replaced in memory before the file is written, so the new order holds for this run even when
  // the disk refuses it.
  m_context.RecentFiles = List;
  try {
    writeListFile(kRecentFileList, List);
  } catch (const Exception& E) {
    tell(u"The recent files could not be written to " + fromUtf8(quoted(kRecentFileList)) + u" (" +
         ansiToWide(E.Message) + u"); the file keeps what it held.");
  }
}

bool DocumentsArea::OpenRecentFile(int k)
{
  std::vector<WideString>& Recent = m_context.RecentFiles;
  // k counts from 0. The range is checked before the index is used, and the file is looked for
  // again because it may have gone since the list was read.
  if (k < 0 || k >= static_cast<int>(Recent.size()) ||
      !namesAFile(Recent[static_cast<std::size_t>(k)]))
    return false;
  // A copy, because AddRecentFile replaces the list this entry stands in.
  const WideString Path = Recent[static_cast<std::size_t>(k)];
  TKqEdit& Editor = m_context.Editor;
  try {
    Editor.Lines()->LoadFromFile(wideToAnsi(Path));
  } catch (const Exception& E) {
    tell(ansiToWide(E.Message));
    return false;
  }
  Editor.SetFilename(wideToAnsi(fileNamePart(Path)));
  Editor.SetSelStart(static_cast<int>(Editor.GetText().size()));
  AddRecentFile(Path);
  return true;
}

// ---- PDF documents and page keys ---------------------------------------------------------

bool DocumentsArea::OpenSelectedPdf()
{
  // The reader is built in, so it is always there.
  const WideString Name = selectedName();
  if (Name.empty())
    return false;
  TPdfView& Pdf = m_context.Pdf;
  Pdf.setShowToolbar(false);
  // A file that cannot be loaded returns here, before the timers are switched and the log is
  // written.
  if (!Pdf.LoadFile(wideToAnsi(ansiToWide(CurrentFolder) + u"\\" + Name))) {
    tell(fromUtf8(Pdf.lastError()));
    return false;
  }
  // From here on gaze moves through the document: the navigation timer runs and the dwell timer
  // rests.
  m_context.EyeNavigateTimer.SetEnabled(true);
  m_context.EyeNaviDwellTimer.SetEnabled(false);
  m_context.NaviLog(Pdf.src());
  m_context.NaviLog("Gaze Navigate function on");
  m_context.NaviLog(nowText());
  m_context.NaviLog("-----------------------");
  return true;
}

// A text gets the key through the editor, a PDF through the viewer if it is visible; with other
// folders the key does nothing.
void DocumentsArea::pageKey(unsigned short Key)
{
  if (CurrentFolder == "text") {
    m_context.SendKeyToEditor(Key);
  } else if (CurrentFolder == "PDF" && m_context.Pdf.Visible()) {
    // PressKey is given no target, so the viewer takes the focus first.
    m_context.Pdf.SetFocus();
    m_context.PressKey(Key);
  }
}

// Selects the first row from the top whose caption contains the typed text, in any letter case:
// "RAP" finds "Aarsrapport.pdf". Without a match the selection stays.
void DocumentsArea::searchFileList()
{
  const AnsiString Typed = m_context.Input.GetText();
  if (CurrentFolder == "PDF" && !blank(Typed)) {
    const AnsiString Pattern = lowerCase(Typed);
    TTntListView& List = m_context.FileList;
    for (int i = 0; i < List.Items()->Count(); ++i) {
      TListItem* Item = List.Items()->Item(i);
      if (lowerCase(Item->Caption()).find(Pattern) != AnsiString::npos) {
        List.SetSelected(Item);
        break;
      }
    }
  }
  // Emptied in every case, also when nothing matched or the list is not of PDF files.
  m_context.Input.SetText(AnsiString());
}

} // namespace lumivox::qw5
