#pragma once
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class TIntIniFileItem;
class TKqEdit;
class TKqEditField;
class TKqRichEdit;
class TListItem;
class TPdfView;
class TStringIniFileItem;
class TTimer;
class TTntLabel;
class TTntListView;

namespace lumivox::qw5 {

// What the documents work on, handed by the main window.
struct DocumentsContext {
  TKqEdit& Editor;
  TKqEditField& Input;
  TTntLabel& InputCaption;
  TTntListView& FileList;
  TKqRichEdit& ShowFile; // the preview pane
  TPdfView& Pdf;
  TTimer& EyeNavigateTimer;
  TTimer& EyeNaviDwellTimer;
  const std::array<TStringIniFileItem*, 11>& Sentences; // s1 ... s11
  TIntIniFileItem& PrinterLeft;
  TIntIniFileItem& PrinterRight;
  TIntIniFileItem& PrinterTop;
  TIntIniFileItem& PrinterBottom;
  // The recent files, newest first (the captions of the recent-file buttons).
  std::vector<WideString>& RecentFiles;
  // What only the main window can do.
  std::function<Twindowstate()> WindowKind;
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<bool(const WideString& Question)> AskYesNo;
  std::function<void(const WideString& Message)> ShowMessage;
  std::function<void(const AnsiString& Line)> NaviLog;
  std::function<void()> TextChanged; // the suggestions are computed again
  // A key-down and a key-up to the editor's window.
  std::function<void(unsigned short Key)> SendKeyToEditor;
  // A key pressed by synthetic input, 50 ms held with messages running.
  std::function<void(unsigned short Key)> PressKey;
  // The music and movie branches of eLOADFILELIST and eLOADSELECTEDTEXT,
  // which belong to the media; Folder is "MUSIC" or "MOVIE".
  std::function<bool(Tevent Event, const AnsiString& Folder)> MediaBranch;
};

// The text document and the file lists: saving, loading, starting and
// printing the editor's text in the folder "text"; the scan of a folder into
// the file list in four orders with the preview of the selected text; the
// recent files and the list files ("recentFile.xml", "musiclist.xml"); and
// the PDF documents of the folder "PDF" with their pages and zoom.
//
// Typed names stay in their folder: "\", "/" and ":" separate, and a name of
// "." or ".." is refused. A file the program cannot read or write is told by
// a gaze message, and the program goes on with what it had; a list file that
// cannot be read is kept beside as "<name>.damaged" before the list is
// written anew.
class DocumentsArea : public EventOperations {
public:
  explicit DocumentsArea(DocumentsContext Context) : m_context(std::move(Context)) {}

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // ---- The folder scan and the file list ------------------------------------
  // Dates are days since 30 December 1899, as the class library counts them.
  std::multimap<WideString, double> FilesByName;
  std::multimap<double, WideString> FilesByDate;
  AnsiString CurrentFolder = "text";
  AnsiString CurrentExtension = "rtf";
  static constexpr const char* DefaultFolder = "text";
  int ListOrder = 0;
  // The name a Chinese layout saves under.
  WideString PendingFileName;

  void ScanFiles(const AnsiString& Folder, const AnsiString& Extension);
  // The media scan: dates without the time of day; the extension by the folder.
  void ScanMediaFiles(const AnsiString& Folder);
  void FillFileList();
  // The OnSelectItem of the file lists: the preview of a text.
  void FileListSelectItem(TListItem* Item);

  // ---- Recent files and list files --------------------------------------------
  void LoadRecentFiles();
  void AddRecentFile(const WideString& Path);
  void LoadFileListXml(const WideString& Name, std::vector<WideString>& List);
  void SaveFileListXml(const WideString& Name, const std::vector<WideString>& List);
  // Opens recent file k into the editor; false when there is no such file.
  bool OpenRecentFile(int k);

  // ---- The text ---------------------------------------------------------------
  void SaveEditorText();
  void SaveEditorTextWide();
  void PrintEditorText();
  // Sentence n (1 ... 11) of the settings, trimmed; empty for another n.
  AnsiString GetUserSentence(int n) const;
  bool OpenSelectedPdf();

private:
  bool checkTextChangedBeforeSave(const AnsiString& Caption);
  bool checkTextChangedBeforeLoad();
  bool checkTextChangedBeforeNew();
  void saveByThisFileName(const AnsiString& Name);
  void saveByGeneratedFileName();
  void setFileNameFromInputAndSave();
  bool loadSelectedText();
  bool loadFileList(const AnsiString& Folder);
  void sortFileList(std::uint8_t Order);
  void pageKey(unsigned short Key);
  void searchFileList();
  // Saves the text under the file-name part Part (".rtf" added when asked)
  // into CurrentFolder: the steps both saves share.
  void saveUnder(const WideString& Part, bool AddExtension);
  // The selected row's file name as the scan found it (empty when none).
  WideString selectedName() const;
  // Scans Folder (relative, inside the working folder) for Extension ("*":
  // all); DateOnly drops the time of day.
  void scan(const AnsiString& Folder, const AnsiString& Extension, bool DateOnly);
  void tell(const WideString& Message) const;
  static WideString quotedWide(const AnsiString& Folder);
  WideString text(int Number, const char16_t* Default) const;

  DocumentsContext m_context;
};

} // namespace lumivox::qw5
