#pragma once
#include "platform/vcl/Classes.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Set.h"

// The common dialogs and message dialogs. Each is a modal form of the layer
// (ShowModal, a nested message loop), so a test answers it with a script
// queued before the call (lumivox::test::Desk::answerNextModal): the script
// finds the dialog's controls by name and clicks or fills them. Names: the
// buttons "OK", "Cancel", "Yes", "No", "Abort", "Retry", "Ignore", "All",
// "NoToAll", "YesToAll"; the text "Message"; the file dialogs' "FileName"
// edit, "Files" list and "Filter" box; the input dialogs' "Edit"; the colour
// dialog's swatches "Swatch0" … "Swatch47".

enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
  mbYes,
  mbNo,
  mbOK,
  mbCancel,
  mbAbort,
  mbRetry,
  mbIgnore,
  mbAll,
  mbNoToAll,
  mbYesToAll,
  mbHelp
};
using TMsgDlgButtons = Set<TMsgDlgBtn>;

// A message with an icon kind and buttons; the result is the modal result of
// the button pressed (mrCancel when the dialog was closed otherwise). The
// common button sets (OK; OK and Cancel; Yes and No; Yes, No and Cancel)
// go through the message-box presenter, so they show and are recorded as
// message boxes; the others show the dialog form directly.
TModalResult MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons,
                        int HelpCtx);

// Asks for one line of text. InputBox gives Default back when cancelled;
// InputQuery leaves Value as it was and returns false.
AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt,
                    const AnsiString& ADefault);
bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value);

namespace lumivox {

// The message box as a modal form: the text, and a row of buttons by the
// box's flags. Returns the ID of the button pressed; closing a box that has
// a Cancel button answers IDCANCEL, closing one without answers its last
// button (No for Yes/No). Without an application it answers the first button.
int showMessageBoxForm(const WideString& Text, const WideString& Caption, int Flags);
// Installs showMessageBoxForm as the message-box presenter (the programs do
// this at start; tests keep their recorder).
void installMessageBoxForms();

} // namespace lumivox

// ---- Common dialogs -------------------------------------------------------------------

class TCommonDialog : public TComponent {
public:
  explicit TCommonDialog(TComponent* AOwner) : TComponent(AOwner) {}
  // Shows the dialog modally; true when the user confirmed.
  virtual bool Execute() = 0;
  TNotifyEvent OnShow;
  TNotifyEvent OnClose;
};

enum TOpenOption {
  ofReadOnly,
  ofOverwritePrompt,
  ofHideReadOnly,
  ofNoChangeDir,
  ofShowHelp,
  ofNoValidate,
  ofAllowMultiSelect,
  ofExtensionDifferent,
  ofPathMustExist,
  ofFileMustExist,
  ofCreatePrompt,
  ofShareAware,
  ofNoReadOnlyReturn,
  ofNoTestFileCreate,
  ofNoNetworkButton,
  ofNoLongNames,
  ofOldStyleDialog,
  ofNoDereferenceLinks,
  ofEnableIncludeNotify,
  ofEnableSizing
};
using TOpenOptions = Set<TOpenOption>;

// The file chooser, drawn by the layer: the folder's files that match the
// chosen filter and its sub-folders in a list, a name field and a filter
// box. Filter is "Text|*.txt;*.text|All files|*.*"; FilterIndex counts from
// 1. A chosen name without an extension gets DefaultExt (for opening only
// when the plain name does not exist). FileName comes back as a full path;
// InitialDir and FileName may be given as Windows paths.
class TOpenDialog : public TCommonDialog {
public:
  explicit TOpenDialog(TComponent* AOwner);
  ~TOpenDialog() override;

  AnsiString Filter;
  int FilterIndex = 1;
  AnsiString DefaultExt; // without the dot
  AnsiString InitialDir;
  AnsiString FileName;
  AnsiString Title;
  TOpenOptions Options = TOpenOptions() << ofHideReadOnly;
  TStrings* Files() { return &FFiles; }

  bool Execute() override;

protected:
  virtual bool saving() const { return false; }

private:
  TStringList FFiles;
};

// The same chooser for saving: an existing file is replaced only after a
// question when ofOverwritePrompt is set.
class TSaveDialog : public TOpenDialog {
public:
  explicit TSaveDialog(TComponent* AOwner) : TOpenDialog(AOwner) {}

protected:
  bool saving() const override { return true; }
};

// Picks a colour from a palette of swatches. OK gives the chosen colour (the
// colour given, as a plain RGB value, when none was chosen); Cancel leaves
// Color exactly as it was, system colours too.
class TColorDialog : public TCommonDialog {
public:
  explicit TColorDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  TColor Color = clBlack;
  bool Execute() override;
};

// The print dialog: printing goes to a PDF file, so it asks where. On OK the
// printer's output goes to FileName (a ".pdf" is added when missing).
class TPrintDialog : public TCommonDialog {
public:
  explicit TPrintDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}
  AnsiString FileName; // empty: "Document.pdf" in the current folder
  int Copies = 1;
  bool Execute() override;
};

namespace lumivox {

// The entries of a filter string: a description and its patterns.
struct FileFilter {
  AnsiString description;
  std::vector<AnsiString> patterns; // "*.txt", "*.*"
};
std::vector<FileFilter> parseFilter(const AnsiString& Filter);
// A file name matches a pattern with * and ?, ignoring case ("*.*" matches all).
bool matchesPattern(const AnsiString& Name, const AnsiString& Pattern);

} // namespace lumivox
