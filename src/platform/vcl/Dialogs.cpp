/*
 * Builds modal dialogs in code for messages, a line of text, files, colours and PDF output, and
 * turns the user's answer into a return value. DialogForm supplies Enter and Esc handling and a
 * centred row of buttons, and FileDialogForm adds folder browsing on top of it. An entry point
 * creates the form, takes its life token, adds controls, runs ShowModal and touches the form again
 * only if the token is still alive. Client width and buttons must be in place before
 * layoutButtons, whose result sets the client height. Flag-based boxes and MessageDlg's rarer
 * button sets meet in showButtonDialog.
 */
#include "platform/vcl/Dialogs.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Canvas.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Keys.h"
#include "platform/vcl/MessageBox.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/TntForms.h"
#include "platform/vcl/TntStdCtrls.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kGap = 8;

// A dialog form: Enter presses the default button, Esc the cancel button.
class DialogForm : public TTntForm {
public:
  explicit DialogForm(TComponent* AOwner) : TTntForm(AOwner)
  {
    SetBorderStyle(bsDialog);
    Position = poScreenCenter;
    // Lets the form's KeyDown see Enter and Esc while an edit or a list has the focus.
    KeyPreview = true;
    SetColor(clBtnFace);
    Loaded();
  }

  // The form owns the button, and the order of calls is the order in the row. A Result other than
  // mrNone closes the form on a click; with mrNone the button's OnClick has to decide about
  // closing.
  TButton* addButton(const AnsiString& Name, const AnsiString& Caption, TModalResult Result)
  {
    auto* B = new TButton(this);
    B->Name = Name;
    B->SetCaption(Caption);
    B->ModalResult = Result;
    B->SetParent(this);
    m_buttons.push_back(B);
    return B;
  }
  // Places the buttons in a row, centred, at Y; returns the row's bottom.
  int layoutButtons(int Y)
  {
    // Two buttons in a client width of 320 make a row of 2 * 75 + 8 = 158, so they start at x = 81
    // and x = 164.
    const int N = static_cast<int>(m_buttons.size());
    const int Row = N * kButtonWidth + (N - 1) * kGap;
    int X = (ClientWidth() - Row) / 2;
    for (TButton* B : m_buttons) {
      B->SetBounds(X, Y, kButtonWidth, kButtonHeight);
      X += kButtonWidth + kGap;
    }
    return Y + kButtonHeight;
  }
  // Borrowed pointers to buttons made by addButton; null means that Enter has no default to press,
  // or that Esc falls back to closeResult.
  TButton* defaultButton = nullptr;
  TButton* cancelButton = nullptr;
  TModalResult closeResult = mrCancel;

protected:
  void KeyDown(WORD& Key, TShiftState Shift) override
  {
    // The inherited handler runs first and may change Key; the tests below work on what it left.
    TTntForm::KeyDown(Key, Shift);
    // Enter on a focused button presses that one (its own key handling).
    if (Key == VK_RETURN && dynamic_cast<TButton*>(ActiveControl()))
      return;
    if (Key == VK_RETURN && defaultButton) {
      // Zeroing Key marks it as handled, so the focused control does not act on the same key press
      // as well.
      Key = 0;
      defaultButton->Click();
    } else if (Key == VK_ESCAPE) {
      Key = 0;
      if (cancelButton)
        cancelButton->Click();
      else
        ModalResult = closeResult;
    }
  }

private:
  // Not owning: the buttons are freed with the form, which is their owner.
  std::vector<TButton*> m_buttons;
};

struct ButtonKind {
  TModalResult result;
  const char* name;
  const char* caption;
};

// buttonKind falls back to the entry at index 2, OK, so that entry must keep its place when rows
// are added.
constexpr ButtonKind kButtons[] = {
    {mrYes, "Yes", "&Yes"},
    {mrNo, "No", "&No"},
    {mrOk, "OK", "OK"},
    {mrCancel, "Cancel", "Cancel"},
    {mrAbort, "Abort", "&Abort"},
    {mrRetry, "Retry", "&Retry"},
    {mrIgnore, "Ignore", "&Ignore"},
    {mrAll, "All", "&All"},
    {mrNoToAll, "NoToAll", "N&o to All"},
    {mrYesToAll, "YesToAll", "Yes to &All"},
};

// Linear search by modal result; an unknown result gets the OK entry, so the caller can use the
// returned reference without a check.
const ButtonKind& buttonKind(TModalResult R)
{
  for (const ButtonKind& K : kButtons)
    if (K.result == R)
      return K;
  return kButtons[2];
}

enum class Icon { none, error, warning, information, question };

// The message dialog itself, for any row of buttons.
TModalResult showButtonDialog(const WideString& Text, const WideString& Caption, Icon Kind,
                              const std::vector<TModalResult>& Results)
{
  // The application owns the form, so it can be destroyed while the nested message loop runs. The
  // token records that, because F itself would then be a dangling pointer.
  auto* F = new DialogForm(Application);
  const auto Life = F->lifeToken();
  F->SetCaption(Caption);
  F->SetClientWidth(380);
  int TextLeft = 16;
  if (Kind != Icon::none) {
    auto* Sign = new TShape(F);
    Sign->SetParent(F);
    Sign->SetBounds(16, 16, 32, 32);
    Sign->SetShape(stCircle);
    // Question and information share blue and differ only in the mark drawn on the circle.
    const TColor C = Kind == Icon::error ? clRed : Kind == Icon::warning ? clYellow : clBlue;
    Sign->changeBrush([&](TBrush& B) { B.Color = C; });
    // The label has the same bounds as the circle and is transparent, so the circle shows around
    // the centred mark. Black is used on yellow, where white would be hard to read.
    auto* Mark = new TLabel(F);
    Mark->SetParent(F);
    Mark->SetAutoSize(false);
    Mark->SetBounds(16, 16, 32, 32);
    Mark->Transparent = true;
    Mark->SetAlignment(taCenter);
    Mark->SetLayout(tlCenter);
    Mark->changeFont([&](TFont& Font) {
      Font.Style = fsBold;
      Font.SetSize(14);
      Font.Color = Kind == Icon::warning ? clBlack : clWhite;
    });
    Mark->SetCaption(Kind == Icon::error      ? "x"
                     : Kind == Icon::warning  ? "!"
                     : Kind == Icon::question ? "?"
                                              : "i");
    // Moves the text past the icon, which ends at x = 48; the text is then 380 - 64 - 16 = 300
    // wide instead of 348.
    TextLeft = 64;
  }
  auto* Message = new TTntLabel(F);
  Message->Name = "Message";
  Message->SetParent(F);
  // An ampersand in the message is shown as it is instead of underlining the next letter.
  Message->SetShowAccelChar(false);
  Message->SetWordWrap(true);
  Message->SetBounds(TextLeft, 16, F->ClientWidth() - TextLeft - 16, 17);
  Message->SetCaption(Text);
  // Read after the caption is set, so a label that grew by wrapping pushes the buttons down. With
  // an icon the text area reaches at least 48, the icon's lower edge: a label still 17 high ends
  // at 33, so the buttons start at 48 + 20 = 68.
  const int TextBottom = std::max(Message->Top() + Message->Height(), Kind == Icon::none ? 0 : 48);
  // The answer for leaving without pressing a button: the last result, unless the loop below finds
  // mrCancel anywhere in the row.
  TModalResult Cancel = Results.empty() ? mrOk : Results.back();
  for (TModalResult R : Results) {
    const ButtonKind& K = buttonKind(R);
    TButton* B = F->addButton(K.name, K.caption, R);
    // The first button in Results becomes the default and later receives the focus, so the
    // caller's order decides what Enter does.
    if (!F->defaultButton)
      F->defaultButton = B;
    if (R == mrCancel) {
      F->cancelButton = B;
      Cancel = mrCancel;
    }
  }
  if (Results.size() == 1)
    Cancel = Results.front();
  F->closeResult = Cancel;
  F->SetClientHeight(F->layoutButtons(TextBottom + 20) + 12);
  if (F->defaultButton)
    F->SetActiveControl(F->defaultButton);
  TModalResult Result = F->ShowModal();
  // An mrCancel that no button offers cannot be handed to the caller. For {mrYes, mrNo} it is
  // replaced by mrNo; when Cancel is in the row it is kept.
  if (Result == mrCancel && std::find(Results.begin(), Results.end(), mrCancel) == Results.end())
    Result = Cancel; // closed with the close box: the box's own way out
  if (!Life.expired())
    F->Free();
  return Result;
}

// The low four bits select the button set. The list is never empty, which showMessageBoxForm needs
// for Results.front(), and its order sets the row, the default button and the close answer.
std::vector<TModalResult> resultsOfFlags(int Flags)
{
  switch (Flags & 0xF) {
  case MB_OKCANCEL:
    return {mrOk, mrCancel};
  case 0x2:
    return {mrAbort, mrRetry, mrIgnore};
  case MB_YESNOCANCEL:
    return {mrYes, mrNo, mrCancel};
  case MB_YESNO:
    return {mrYes, mrNo};
  case 0x5:
    return {mrRetry, mrCancel};
  default:
    return {mrOk};
  }
}

// The icon sits in the next four bits, so both masks can read one value: MB_YESNO | MB_ICONWARNING
// is 0x34, where 0x4 gives Yes and No and 0x30 gives the warning. MessageDlg also passes an icon
// value without button bits.
Icon iconOfFlags(int Flags)
{
  switch (Flags & 0xF0) {
  case MB_ICONERROR:
    return Icon::error;
  case MB_ICONQUESTION:
    return Icon::question;
  case MB_ICONWARNING:
    return Icon::warning;
  case MB_ICONINFORMATION:
    return Icon::information;
  default:
    return Icon::none;
  }
}

} // namespace

namespace lumivox {

int showMessageBoxForm(const WideString& Text, const WideString& Caption, int Flags)
{
  const std::vector<TModalResult> Results = resultsOfFlags(Flags);
  if (!Application)
    return Results.front();
  // The box's answer numbers are the modal results' numbers (IDYES == mrYes).
  return showButtonDialog(Text, Caption, iconOfFlags(Flags), Results);
}

void installMessageBoxForms()
{
  // From here on message boxes arrive at showMessageBoxForm, including those MessageDlg sends
  // through MessageBoxA.
  setMessageBoxPresenter(showMessageBoxForm);
}

} // namespace lumivox

TModalResult MessageDlg(const AnsiString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons, int)
{
  // Help has no modal result here. Dropping it first lets a set such as OK and Help match the
  // plain OK set below.
  Buttons >> mbHelp;
  // Indexed by DlgType, so the order must follow TMsgDlgType. mtCustom lies past the end and is
  // handled before the array is read.
  static const char* const Captions[] = {"Warning", "Error", "Information", "Confirmation"};
  const AnsiString Caption = DlgType == mtCustom ? (Application ? Application->Title : AnsiString())
                                                 : AnsiString(Captions[DlgType]);
  int Icon = 0;
  switch (DlgType) {
  case mtWarning:
    Icon = MB_ICONWARNING;
    break;
  case mtError:
    Icon = MB_ICONERROR;
    break;
  case mtInformation:
    Icon = MB_ICONINFORMATION;
    break;
  case mtConfirmation:
    Icon = MB_ICONQUESTION;
    break;
  case mtCustom:
    break;
  }
  const TMsgDlgButtons OK = TMsgDlgButtons() << mbOK;
  const TMsgDlgButtons OKCancel = TMsgDlgButtons() << mbOK << mbCancel;
  const TMsgDlgButtons YesNo = TMsgDlgButtons() << mbYes << mbNo;
  const TMsgDlgButtons YesNoCancel = TMsgDlgButtons() << mbYes << mbNo << mbCancel;
  // -1 stands for "no matching flag set"; 0 cannot, because MB_OK is 0.
  int Flags = -1;
  if (Buttons == OK || Buttons.Empty())
    Flags = MB_OK;
  else if (Buttons == OKCancel)
    Flags = MB_OKCANCEL;
  else if (Buttons == YesNo)
    Flags = MB_YESNO;
  else if (Buttons == YesNoCancel)
    Flags = MB_YESNOCANCEL;
  if (Flags >= 0)
    return MessageBoxA(Msg, Caption, Flags | Icon);
  std::vector<TModalResult> Results;
  // Fixes the left-to-right order whatever order the set was built in, and with it the default
  // button. Every button except mbHelp has an entry, and an empty set has already left as MB_OK,
  // so Results holds at least one item.
  static const std::pair<TMsgDlgBtn, TModalResult> Order[] = {
      {mbYes, mrYes},          {mbNo, mrNo},       {mbOK, mrOk},
      {mbCancel, mrCancel},    {mbAbort, mrAbort}, {mbRetry, mrRetry},
      {mbIgnore, mrIgnore},    {mbAll, mrAll},     {mbNoToAll, mrNoToAll},
      {mbYesToAll, mrYesToAll}};
  for (const auto& [B, R] : Order)
    if (Buttons.Contains(B))
      Results.push_back(R);
  if (!Application)
    return Results.front();
  return showButtonDialog(lumivox::ansiToWide(Msg), lumivox::ansiToWide(Caption), iconOfFlags(Icon),
                          Results);
}

// ---- Input dialogs ------------------------------------------------------------------

bool InputQuery(const AnsiString& ACaption, const AnsiString& APrompt, AnsiString& Value)
{
  if (!Application)
    return false;
  auto* F = new DialogForm(Application);
  const auto Life = F->lifeToken();
  F->SetText(ACaption);
  F->SetClientWidth(320);
  auto* Prompt = new TLabel(F);
  Prompt->Name = "Prompt";
  Prompt->SetParent(F);
  Prompt->SetBounds(12, 12, 296, 17);
  Prompt->SetCaption(APrompt);
  auto* Edit = new TEdit(F);
  Edit->Name = "Edit";
  Edit->SetParent(F);
  // Placed from the prompt's height after its caption is set, so a taller prompt moves the edit
  // and the buttons down.
  Edit->SetBounds(12, Prompt->Top() + Prompt->Height() + 6, 296, 21);
  Edit->SetText(Value);
  // The old value stands selected, so typing replaces it.
  Edit->SelectAll();
  F->defaultButton = F->addButton("OK", "OK", mrOk);
  F->cancelButton = F->addButton("Cancel", "Cancel", mrCancel);
  F->SetClientHeight(F->layoutButtons(Edit->Top() + Edit->Height() + 16) + 12);
  F->SetActiveControl(Edit);
  const TModalResult R = F->ShowModal();
  // The edit went with the form, so there is no text left to read, and Value stays unchanged.
  if (Life.expired())
    return false;
  const bool Ok = R == mrOk;
  if (Ok)
    Value = Edit->Text();
  F->Free();
  return Ok;
}

AnsiString InputBox(const AnsiString& ACaption, const AnsiString& APrompt,
                    const AnsiString& ADefault)
{
  // InputQuery writes Value only on OK, so on every other way out the default is still in it.
  AnsiString Value = ADefault;
  InputQuery(ACaption, APrompt, Value);
  return Value;
}

// ---- File dialogs -------------------------------------------------------------------

namespace lumivox {

// Splits at the bars, then takes the parts in pairs. "Text|*.txt;*.text|All files|*.*" gives four
// parts and so two filters, the first with two patterns. An empty string gives one part and no
// filter.
std::vector<FileFilter> parseFilter(const AnsiString& Filter)
{
  std::vector<AnsiString> Parts;
  std::size_t Start = 0;
  // The test is <= so that a bar at the very end still yields an empty last part: "A|" becomes "A"
  // and "", a filter without patterns, which matchesFilter treats as matching everything.
  while (Start <= Filter.size()) {
    const auto Bar = Filter.find('|', Start);
    Parts.push_back(Filter.substr(Start, Bar == AnsiString::npos ? AnsiString::npos : Bar - Start));
    if (Bar == AnsiString::npos)
      break;
    Start = Bar + 1;
  }
  std::vector<FileFilter> Out;
  // A last description without a pattern part is dropped, since i + 1 must exist.
  for (std::size_t i = 0; i + 1 < Parts.size(); i += 2) {
    FileFilter F;
    F.description = Parts[i];
    std::size_t P = 0;
    const AnsiString& Patterns = Parts[i + 1];
    while (P <= Patterns.size()) {
      const auto Semi = Patterns.find(';', P);
      const AnsiString One =
          Trim(Patterns.substr(P, Semi == AnsiString::npos ? AnsiString::npos : Semi - P));
      // Skips blanks between semicolons: "*.a; ;*.b" gives two patterns.
      if (!One.empty())
        F.patterns.push_back(One);
      if (Semi == AnsiString::npos)
        break;
      P = Semi + 1;
    }
    Out.push_back(F);
  }
  return Out;
}

bool matchesPattern(const AnsiString& Name, const AnsiString& Pattern)
{
  // Needed as a special case, because the glob below would demand a dot and so reject names such
  // as "README".
  if (Pattern == "*.*" || Pattern == "*")
    return true;
  // Iterative glob with one backtrack point for the last star.
  std::size_t n = 0, p = 0, Star = AnsiString::npos, Mark = 0;
  // The cast matters: tolower is undefined for negative values, which bytes from 0x80 up are where
  // char is signed.
  auto low = [](char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); };
  while (n < Name.size()) {
    if (p < Pattern.size() && (Pattern[p] == '?' || low(Pattern[p]) == low(Name[n]))) {
      ++n;
      ++p;
    } else if (p < Pattern.size() && Pattern[p] == '*') {
      // The star first matches nothing; Mark remembers where in the name its match ends so far.
      Star = p++;
      Mark = n;
    } else if (Star != AnsiString::npos) {
      // On a mismatch the last star takes one more character and matching restarts behind it. For
      // "aab" against "*ab", 'b' fails at n = 1, so the star takes the first 'a', and "ab" then
      // matches to the end.
      p = Star + 1;
      n = ++Mark;
    } else {
      return false;
    }
  }
  // Stars left over match the empty rest, so "abc*" accepts "abc".
  while (p < Pattern.size() && Pattern[p] == '*')
    ++p;
  return p == Pattern.size();
}

} // namespace lumivox

namespace {

// The chooser's form: folder, entries, name and filter.
class FileDialogForm : public DialogForm {
public:
  // Reads title, filter and filter index from Dialog once, and builds the controls before the
  // closing refresh, which uses the list, the folder label and the filter box. Folder should be an
  // existing absolute directory, as TOpenDialog::Execute tries to provide.
  FileDialogForm(TOpenDialog& Dialog, bool Saving, fs::path Folder, const AnsiString& Name)
      : DialogForm(Application), m_dialog(Dialog), m_saving(Saving), m_folder(std::move(Folder))
  {
    SetText(!Dialog.Title.empty() ? Dialog.Title : AnsiString(Saving ? "Save As" : "Open"));
    SetClientWidth(420);
    m_place = new TLabel(this);
    m_place->Name = "Folder";
    m_place->SetParent(this);
    m_place->SetAutoSize(false);
    m_place->SetShowAccelChar(false);
    m_place->SetBounds(12, 10, 396, 17);
    m_list = new TListBox(this);
    m_list->Name = "Files";
    m_list->SetParent(this);
    m_list->SetBounds(12, 32, 396, 200);
    m_list->OnClick = [this](TObject*) { listClicked(); };
    m_list->OnDblClick = [this](TObject*) { listDoubleClicked(); };
    auto* NameLabel = new TLabel(this);
    NameLabel->SetParent(this);
    NameLabel->SetBounds(12, 245, 90, 17);
    NameLabel->SetCaption("File &name:");
    m_name = new TEdit(this);
    m_name->Name = "FileName";
    m_name->SetParent(this);
    m_name->SetBounds(108, 242, 300, 21);
    NameLabel->FocusControl = m_name;
    m_name->SetText(Name);
    auto* FilterLabel = new TLabel(this);
    FilterLabel->SetParent(this);
    FilterLabel->SetBounds(12, 273, 90, 17);
    FilterLabel->SetCaption("Files of &type:");
    m_filter = new TComboBox(this);
    m_filter->Name = "Filter";
    m_filter->Style = csDropDownList;
    m_filter->SetParent(this);
    m_filter->SetBounds(108, 270, 300, 21);
    FilterLabel->FocusControl = m_filter;
    m_filters = lumivox::parseFilter(Dialog.Filter);
    for (const auto& F : m_filters)
      m_filter->Items()->Add(F.description);
    // FilterIndex counts from 1 and the box from 0, and values out of range are pulled in: with
    // two filters, 5 becomes item 1. The inner max keeps the upper bound at 0 when there are no
    // filters, since clamp needs low <= high.
    m_filter->SetItemIndex(
        std::clamp(Dialog.FilterIndex - 1, 0, std::max(0, int(m_filters.size()) - 1)));
    m_filter->OnChange = [this](TObject*) { refresh(); };
    // mrNone keeps a click from closing the form by itself; accept() sets ModalResult once the
    // name has passed its checks.
    TButton* Ok = addButton("OK", Saving ? "&Save" : "&Open", mrNone);
    Ok->OnClick = [this](TObject*) { accept(); };
    defaultButton = Ok;
    cancelButton = addButton("Cancel", "Cancel", mrCancel);
    SetClientHeight(layoutButtons(302) + 12);
    SetActiveControl(m_name);
    // The name given stands selected: what the user types replaces it.
    m_name->SelectAll();
    refresh();
  }

  // Set only by accept(). If it is empty after an mrOk, the form was closed without accept(), and
  // Execute uses resolved() instead.
  fs::path chosen;
  int filterIndex() const { return m_filter->ItemIndex() + 1; }

  // Resolves the name field without questions (a script that set ModalResult
  // itself): the path the dialog would give.
  fs::path resolved() const { return resolve(Trim(m_name->Text())); }

private:
  // Turns typed text into a full path. With DefaultExt "txt", "notes" becomes "notes.txt" when
  // saving; when opening, an existing "notes" is kept. Names that have an extension and names of
  // existing folders get nothing added.
  fs::path resolve(const AnsiString& Text) const
  {
    fs::path P = lumivox::mapPath(Text);
    if (P.is_relative())
      P = m_folder / P;
    std::error_code Ec;
    if (!fs::is_directory(P, Ec) && P.extension().empty() && !m_dialog.DefaultExt.empty()) {
      fs::path WithExt = P;
      WithExt += "." + m_dialog.DefaultExt;
      if (m_saving || !fs::exists(P, Ec))
        P = WithExt;
    }
    return P.lexically_normal();
  }

  // Rebuilds the list for m_folder and the current filter. Row i of m_list must always be
  // m_entries[i], because the click handlers use the row number as an index; both are therefore
  // cleared and filled together.
  void refresh()
  {
    m_place->SetCaption(m_folder.string());
    m_list->Items()->Clear();
    m_entries.clear();
    std::vector<std::pair<AnsiString, bool>> Found;
    std::error_code Ec;
    // The error-code forms do not throw, so a folder that cannot be read simply ends the loop and
    // leaves the list without its contents.
    for (fs::directory_iterator It(m_folder, Ec), End; !Ec && It != End; It.increment(Ec)) {
      const AnsiString Name = It->path().filename().string();
      if (!Name.empty() && Name[0] == '.')
        continue;
      // Folders skip the filter; otherwise "*.txt" would hide the way into sub-folders.
      const bool Dir = It->is_directory(Ec);
      if (!Dir && !matchesFilter(Name))
        continue;
      Found.emplace_back(Name, Dir);
    }
    // Folders come first, then names in order without regard to case.
    std::sort(Found.begin(), Found.end(), [](const auto& A, const auto& B) {
      if (A.second != B.second)
        return A.second;
      return AnsiCompareText(A.first, B.first) < 0;
    });
    // The root gets no way up.
    if (m_folder.has_parent_path() && m_folder != m_folder.root_path()) {
      m_entries.emplace_back("..", true);
      m_list->Items()->Add("[..]");
    }
    for (const auto& E : Found) {
      m_entries.push_back(E);
      m_list->Items()->Add(E.second ? "[" + E.first + "]" : E.first);
    }
  }

  bool matchesFilter(const AnsiString& Name) const
  {
    // No selection, no filters, or a filter without patterns lets every file through.
    const int I = m_filter->ItemIndex();
    if (I < 0 || I >= int(m_filters.size()) || m_filters[std::size_t(I)].patterns.empty())
      return true;
    for (const AnsiString& P : m_filters[std::size_t(I)].patterns)
      if (lumivox::matchesPattern(Name, P))
        return true;
    return false;
  }

  // Name may refer to an element of m_entries, which refresh() clears, so it must not be used
  // after that call.
  void enter(const AnsiString& Name)
  {
    m_folder = Name == ".." ? m_folder.parent_path() : m_folder / Name;
    refresh();
  }

  void listClicked()
  {
    const int I = m_list->ItemIndex();
    // Clicking a folder leaves the typed name alone, so a save name survives browsing.
    if (I >= 0 && !m_entries[std::size_t(I)].second)
      m_name->SetText(m_entries[std::size_t(I)].first);
  }

  void listDoubleClicked()
  {
    const int I = m_list->ItemIndex();
    if (I < 0)
      return;
    if (m_entries[std::size_t(I)].second)
      enter(m_entries[std::size_t(I)].first);
    else
      accept();
  }

  // Reached from the button, from Enter and from a double click on a file. It either moves to
  // another folder, reports a problem and leaves the form open, or stores the path and closes.
  void accept()
  {
    const AnsiString Text = Trim(m_name->Text());
    // With no name typed, a selected folder is opened; otherwise nothing happens.
    if (Text.empty()) {
      const int I = m_list->ItemIndex();
      if (I >= 0 && m_entries[std::size_t(I)].second)
        enter(m_entries[std::size_t(I)].first);
      return;
    }
    std::error_code Ec;
    fs::path P = lumivox::mapPath(Text);
    if (P.is_relative())
      P = m_folder / P;
    // A typed folder is browsed to, not returned. This comes before resolve(), which is meant for
    // file names.
    if (fs::is_directory(P, Ec)) {
      m_folder = P.lexically_normal();
      m_name->SetText("");
      refresh();
      return;
    }
    // From here on P includes any default extension, so the checks and the questions concern the
    // file that will really be returned.
    P = resolve(Text);
    const WideString Shown = lumivox::ansiToWide(P.filename().string());
    if (!m_saving && m_dialog.Options.Contains(ofFileMustExist) && !fs::exists(P, Ec)) {
      MessageBoxW(Shown + u"\nFile not found.\nPlease verify the correct file name was given.",
                  Caption(), MB_OK | MB_ICONWARNING);
      return;
    }
    if (!fs::is_directory(P.parent_path(), Ec)) {
      MessageBoxW(Shown + u"\nThe folder does not exist.", Caption(), MB_OK | MB_ICONWARNING);
      return;
    }
    if (m_saving && m_dialog.Options.Contains(ofOverwritePrompt) && fs::exists(P, Ec) &&
        MessageBoxW(Shown + u" already exists.\nDo you want to replace it?", u"Confirm Save As",
                    MB_YESNO | MB_ICONWARNING) != IDYES)
      return;
    // Stored before ModalResult is set, so Execute finds the path when the modal loop ends.
    chosen = P;
    ModalResult = mrOk;
  }

  // A reference, not a copy: DefaultExt and Options are read when a name is accepted. The dialog
  // must outlive the form.
  TOpenDialog& m_dialog;
  bool m_saving;
  fs::path m_folder;
  TLabel* m_place = nullptr;
  TListBox* m_list = nullptr;
  TEdit* m_name = nullptr;
  TComboBox* m_filter = nullptr;
  std::vector<lumivox::FileFilter> m_filters;
  std::vector<std::pair<AnsiString, bool>> m_entries; // name, is a folder
};

} // namespace

TOpenDialog::TOpenDialog(TComponent* AOwner) : TCommonDialog(AOwner) {}

TOpenDialog::~TOpenDialog() = default;

bool TOpenDialog::Execute()
{
  if (!Application)
    return false;
  std::error_code Ec;
  const fs::path Given = FileName.empty() ? fs::path() : fs::path(lumivox::mapPath(FileName));
  // A file name with its folder opens there (Save As of an opened file);
  // InitialDir serves a name without one.
  fs::path Folder;
  if (Given.has_parent_path())
    Folder = Given.parent_path();
  else if (!InitialDir.empty())
    Folder = lumivox::mapPath(InitialDir);
  else
    Folder = fs::current_path(Ec);
  // Relative folders are made absolute, and one that is not a directory gives way to the current
  // folder.
  if (Folder.is_relative())
    Folder = fs::absolute(Folder, Ec);
  if (!fs::is_directory(Folder, Ec))
    Folder = fs::current_path(Ec);
  // Runs before the form is built, so a handler can still change Title, Filter or Options. Folder
  // and name were worked out above and no longer follow FileName or InitialDir. The handler is
  // copied first, so it may reassign OnShow while it runs.
  if (const auto Handler = OnShow)
    Handler(this);
  auto* F =
      new FileDialogForm(*this, saving(), Folder.lexically_normal(), Given.filename().string());
  const auto Life = F->lifeToken();
  const TModalResult R = F->ShowModal();
  if (Life.expired())
    return false;
  bool Ok = false;
  if (R == mrOk) {
    // Properties change only after mrOk; FilterIndex also keeps its old value on Cancel.
    fs::path Chosen = F->chosen.empty() ? F->resolved() : F->chosen;
    FileName = Chosen.string();
    FFiles.Clear();
    FFiles.Add(FileName);
    FilterIndex = F->filterIndex();
    Ok = true;
  }
  F->Free();
  if (const auto Handler = OnClose)
    Handler(this);
  return Ok;
}

// ---- Colour dialog ------------------------------------------------------------------

namespace {

// The classic palette, in rows of eight, as RGB values.
constexpr unsigned kPalette[48] = {
    0xFF8080, 0xFFFF80, 0x80FF80, 0x00FF80, 0x80FFFF, 0x0080FF, 0xFF80C0, 0xFF80FF,
    0xFF0000, 0xFFFF00, 0x80FF00, 0x00FF40, 0x00FFFF, 0x0080C0, 0x8080C0, 0xFF00FF,
    0x804040, 0xFF8040, 0x00FF00, 0x008080, 0x004080, 0x8080FF, 0x800040, 0xFF0080,
    0x800000, 0xFF8000, 0x008000, 0x008040, 0x0000FF, 0x0000A0, 0x800080, 0x8000FF,
    0x400000, 0x804000, 0x004000, 0x004040, 0x000080, 0x000040, 0x400040, 0x400080,
    0x000000, 0x808000, 0x808040, 0x808080, 0x408080, 0xC0C0C0, 0x400040, 0xFFFFFF,
};

TColor fromRgb(unsigned Rgb)
{
  // Swaps red and blue, since TColor keeps red in the low byte: 0xFF8000 becomes 0x0080FF.
  return static_cast<TColor>(((Rgb >> 16) & 0xFF) | (Rgb & 0xFF00) | ((Rgb & 0xFF) << 16));
}

class Swatch : public TGraphicControl {
public:
  Swatch(TComponent* AOwner, TColor Color) : TGraphicControl(AOwner), color(Color) {}
  TColor color;
  bool chosen = false;

protected:
  void Paint(TCanvas& Canvas) override
  {
    // Fills the whole area with the frame colour, then a smaller rectangle with the swatch's
    // colour. A 24 by 24 swatch shows 18 by 18 of colour when chosen and 22 by 22 otherwise.
    const TRect R = ClientRect();
    Canvas.Brush.Style = bsSolid;
    Canvas.Brush.Color = chosen ? clBlack : clBtnShadow;
    Canvas.FillRect(R);
    Canvas.Brush.Color = color;
    const int In = chosen ? 3 : 1;
    Canvas.FillRect(Rect(In, In, R.Right - In, R.Bottom - In));
  }
};

} // namespace

bool TColorDialog::Execute()
{
  if (!Application)
    return false;
  auto* F = new DialogForm(Application);
  const auto Life = F->lifeToken();
  F->SetText("Color");
  F->SetClientWidth(8 * 26 + 20);
  // Resolves a system colour to plain RGB, without which it could not equal any palette entry
  // below.
  TColor Picked = ColorToRGB(Color);
  auto* Preview = new TShape(F);
  Preview->Name = "Preview";
  Preview->SetParent(F);
  Preview->SetBounds(10, 6 * 26 + 14, 8 * 26 - 2, 24);
  Preview->changeBrush([&](TBrush& B) { B.Color = Picked; });
  std::vector<Swatch*> Swatches;
  for (int i = 0; i < 48; ++i) {
    auto* S = new Swatch(F, fromRgb(kPalette[i]));
    S->Name = "Swatch" + IntToStr(i);
    S->SetParent(F);
    // Eight columns at a pitch of 26: i = 13 is column 5, row 1, and lands at (140, 36).
    S->SetBounds(10 + (i % 8) * 26, 10 + (i / 8) * 26, 24, 24);
    S->chosen = S->color == Picked;
    Swatches.push_back(S);
  }
  for (Swatch* S : Swatches) {
    // Captures locals by reference, which holds only because ShowModal returns before this
    // function does. S is copied, as the loop variable changes on each pass.
    S->OnClick = [&, S](TObject*) {
      Picked = S->color;
      for (Swatch* O : Swatches) {
        O->chosen = O == S;
        O->Invalidate();
      }
      Preview->changeBrush([&](TBrush& B) { B.Color = Picked; });
    };
    // Only closes the form; the colour itself is set by OnClick.
    S->OnDblClick = [F](TObject*) { F->ModalResult = mrOk; };
  }
  F->defaultButton = F->addButton("OK", "OK", mrOk);
  F->cancelButton = F->addButton("Cancel", "Cancel", mrCancel);
  F->SetClientHeight(F->layoutButtons(Preview->Top() + Preview->Height() + 12) + 12);
  if (const auto Handler = OnShow)
    Handler(this);
  const TModalResult R = F->ShowModal();
  if (Life.expired())
    return false;
  const bool Ok = R == mrOk;
  if (Ok)
    Color = Picked; // Cancel keeps the colour exactly as given
  F->Free();
  if (const auto Handler = OnClose)
    Handler(this);
  return Ok;
}

// ---- Print dialog -------------------------------------------------------------------

bool TPrintDialog::Execute()
{
  if (!Application)
    return false;
  auto* F = new DialogForm(Application);
  const auto Life = F->lifeToken();
  F->SetText("Print");
  F->SetClientWidth(340);
  auto* Prompt = new TLabel(F);
  Prompt->SetParent(F);
  Prompt->SetBounds(12, 12, 316, 17);
  Prompt->SetCaption("Print to the PDF file:");
  auto* Edit = new TEdit(F);
  Edit->Name = "FileName";
  Edit->SetParent(F);
  Edit->SetBounds(12, 34, 316, 21);
  Edit->SetText(FileName.empty() ? AnsiString("Document.pdf") : FileName);
  Edit->SelectAll();
  F->defaultButton = F->addButton("OK", "OK", mrOk);
  F->cancelButton = F->addButton("Cancel", "Cancel", mrCancel);
  F->SetClientHeight(F->layoutButtons(70) + 12);
  F->SetActiveControl(Edit);
  const TModalResult R = F->ShowModal();
  if (Life.expired())
    return false;
  // Copied out before Free(), which destroys the edit along with the form.
  AnsiString Name = Trim(Edit->Text());
  F->Free();
  if (R != mrOk || Name.empty())
    return false;
  // The comparison ignores case: "a.PDF" stays as it is, while "a.txt" becomes "a.txt.pdf".
  if (!SameText(ExtractFileExt(Name), ".pdf"))
    Name += ".pdf";
  // FileName keeps the name as typed, with the extension; the printer gets the mapped path.
  FileName = Name;
  Printer()->outputPath = lumivox::mapPath(Name);
  return true;
}
