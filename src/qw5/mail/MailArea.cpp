/*
 * Carries out the mail events: perform maps an event to a method that works on the mail list, the
 * address lists, the preview or the outgoing mail. Folder events fill the list from the store, and
 * the reading and composing methods then go from the selected row to its file name and load the
 * message from disk. A stored message is a pair of files, the one named in the row for the headers
 * and a .bdy beside it for the text. Composing gathers its result in OutMsg, while Msg holds the
 * mail being read. The sort order is shared with the list's comparison handler, so it has to be
 * set before the list is sorted.
 */
#include "qw5/mail/MailArea.h"

#include "controls/KqRichEdit.h"
#include "controls/MyAssert.h"
#include "language/Strfuncs.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/mail/MailListView.h"
#include "qw5/mail/MailSupport.h"

#include <algorithm>
#include <ctime>
#include <filesystem>

namespace lumivox::qw5 {

namespace {

// Compares in ascending order first and turns the sign for the odd orders. With Order 3 and dates
// 100 and 200, Less is -1 and the result 1, so the newer row comes first. Equal keys give 0 in
// both directions.
int compareRows(int Order, const std::function<AnsiString(const AnsiString&)>& Lower,
                const TListItem* Item1, const TListItem* Item2)
{
  MyAssert(Item1->Data != nullptr, "Item1->Data!=NULL");
  MyAssert(Item2->Data != nullptr, "Item2->Data!=NULL");
  const auto& A = *static_cast<const Tinboxdata*>(Item1->Data);
  const auto& B = *static_cast<const Tinboxdata*>(Item2->Data);
  int Less = 0; // -1, 0 or 1 for the ascending order
  switch (Order) {
  case 0:
  case 1:
  case 4:
  case 5: {
    // Bytes unsigned, a prefix first: std::string's own order.
    const AnsiString KeyA = Lower(Order < 2 ? A.address : A.subject);
    const AnsiString KeyB = Lower(Order < 2 ? B.address : B.subject);
    const int C = KeyA.compare(KeyB);
    Less = C < 0 ? -1 : (C > 0 ? 1 : 0);
    break;
  }
  case 2:
  case 3:
    Less = A.date < B.date ? -1 : (A.date > B.date ? 1 : 0);
    break;
  default:
    MyAssert(false, "false");
  }
  const bool Descending = Order == 1 || Order == 3 || Order == 5;
  return Descending ? -Less : Less;
}

// Both sides of a comparison with the user's own address go through this, so case and surrounding
// blanks make no difference.
AnsiString normalisedAddress(const AnsiString& Address)
{
  return Trim(AnsiLowerCase(Address));
}

// The entries of List without the user's own address.
void appendOthers(const TIdEMailAddressList& List, const AnsiString& Own, TIdEMailAddressList& Into)
{
  // An empty Own means the user's address is unknown, and then nobody is left out.
  for (const TIdEMailAddressItem& Entry : List)
    if (Own.empty() || normalisedAddress(Entry.Address) != Own)
      Into.Add(Entry);
}

void setColumnWidth(TListView& List, int Column, int Width)
{
  // A list with fewer columns is left as it is, since asking for a column past the end would be
  // out of range.
  if (Column < List.Columns()->Count())
    List.Columns()->Items(Column)->Width = Width;
}

} // namespace

AnsiString attachmentFileName(const AnsiString& SenderName, int Number)
{
  // With "docs/old\plan.txt" the last separator is the backslash, which leaves "plan.txt". A name
  // without a separator is taken whole.
  const std::size_t Cut = SenderName.find_last_of("\\/:");
  AnsiString Name = Cut == AnsiString::npos ? SenderName : SenderName.substr(Cut + 1);
  // The cast matters where char is signed: a byte such as 0xE5 would count as negative, fall below
  // 32 and turn an accented letter into "_".
  for (char& C : Name)
    if (static_cast<unsigned char>(C) < 32 || C == 127)
      C = '_';
  // Tested after the cut, because a name like "docs\.." becomes ".." only then.
  if (Trim(Name).empty() || Name == "." || Name == "..")
    return "attachment" + IntToStr(Number);
  return Name;
}

AnsiString EnsurePrefix(const AnsiString& Prefix, const AnsiString& Text)
{
  MyAssert(!Prefix.empty(), "Prefix!=\"\"");
  // "Re: Plan" stays as it is with the prefix "Re: ", while "re: Plan" becomes "Re: re: Plan". The
  // size test comes first, so a shorter text is never compared.
  if (Text.size() >= Prefix.size() && Text.compare(0, Prefix.size(), Prefix) == 0)
    return Text;
  return Prefix + Text;
}

void RemoveAddressFromList(const AnsiString& Address, TIdEMailAddressList& List)
{
  // The entries themselves are kept: parsing their joined texts again could
  // change a name that needs quoting.
  const AnsiString Key = Trim(Address);
  TIdEMailAddressList Kept;
  for (const TIdEMailAddressItem& Entry : List)
    if (Trim(Entry.Text()) != Key)
      Kept.Add(Entry);
  List = Kept;
}

MailArea::MailArea(MailContext Context) : m_context(std::move(Context))
{
  // The handlers hold nothing of the area: the list may go after it.
  m_context.MailList.OnDeletion = &freeMailRowData;
  // Order copies the shared pointer and not the number, so a later setMailListOrder takes effect
  // in this handler without setting it again.
  m_context.MailList.OnCompare = [Order = m_order,
                                  Lower = m_context.Lower](TObject*, TListItem* Item1,
                                                           TListItem* Item2, int, int& Compare) {
    Compare = compareRows(*Order, Lower, Item1, Item2);
  };
}

// False tells the caller that an event came to nothing, as with an empty folder or no selected
// row. Events whose methods report no result, such as changing the subject, give true even when
// nothing was changed.
bool MailArea::perform(Tevent Event, const AnsiString& /*Parameter*/, int /*IntParameter*/,
                       int /*Action*/)
{
  switch (Event) {
  case eSORTMAILLISTFROMATOZ:
  case eSORTMAILLISTFROMZTOA:
  case eSORTMAILLISTDATEOLDESTFIRST:
  case eSORTMAILLISTDATENEWESTFIRST:
  case eSORTMAILLISTSUBJECTATOZ:
  case eSORTMAILLISTSUBJECTZTOA:
    // The distance from the first sort event is the order number, so the six events must stay
    // consecutive and in the sequence compareRows uses: the first gives 0, the last 5.
    sortMailList(Event - eSORTMAILLISTFROMATOZ);
    return true;
  case eDELETESELECTEDMAIL:
    DeleteSelectedMail();
    // Counted after the deletion, so removing the last row shows the message and gives false, as
    // does an inbox that was empty before.
    if (m_context.MailList.Items()->Count() > 0)
      return true;
    m_context.ShowMessage(m_context.Translate(54, u"No mail in inbox"));
    return false;
  case eLOADSENTMAIL:
    // Newest first, set before the folder is shown because showFolder sorts by the order it finds.
    // A sort the user chose earlier is replaced.
    setMailListOrder(3);
    ShowSentMail();
    return m_context.MailList.Items()->Count() > 0;
  case eLOADDRAFTMAIL:
    setMailListOrder(3);
    ShowDraftMail();
    return m_context.MailList.Items()->Count() > 0;
  case eCLEAROUTGOINGMAIL:
    ClearOutgoingMail();
    return true;
  case eADDMAILADDRESSTODESTLIST:
    AddMailAddressToDestList();
    return true;
  case eADDSELECTEDFROMADDRESSBOOK:
    AddSelectedFromAddressBook();
    return true;
  case eSHOWSELECTEDMAIL:
    return ShowSelectedMail();
  case ePAGEDOWNPREVIEWPANE:
  case ePAGEUPPREVIEWPANE:
    return PagePreview(Event == ePAGEDOWNPREVIEWPANE);
  case ePREPAREFORWARDSELECTED:
    return PrepareForward();
  case eCHANGEMAILSUBJECT:
    ChangeMailSubject();
    return true;
  case ePREPAREREPLYSELECTEDMAIL:
    return PrepareReply();
  case ePREPAREREPLYALLSELECTEDMAIL:
    return PrepareReplyAll();
  case ePREPARESENDCURRENTTEXT:
    PrepareMailFromText();
    return true;
  case eLOADSELECTEDTEXTTOMAIL:
    return LoadSelectedTextToMail();
  case eSTARTOFMAIL:
    StartOfMail();
    return true;
  case ePREPARESELECTEDDRAFT:
    return PrepareSelectedDraft();
  case eSENDOUTGOINGMAIL:
    return SendOutgoingMail(Sending, OutMsg);
  case eGETEMAILHEADERS:
    setMailListOrder(3);
    // The question comes up only with dial-up in use. A refusal skips the fetch, but the mails
    // already stored are still shown.
    if (!Fetching.UseDialup() ||
        Fetching.AskYesNo(Fetching.Translate(
            72, u"Do you want to connect to the Internet, and fetch new emails?")))
      Fetching.ShowFetchWindow();
    ShowInbox();
    return m_context.MailList.Items()->Count() > 0;
  case eFETCHMAILS:
    Fetching.ShowFetchWindow();
    ShowInbox();
    return true;
  default:
    return askNotImplemented();
  }
}

// ---- The mail list ----------------------------------------------------------------------

int MailArea::MailListCompare(const TListItem* Item1, const TListItem* Item2) const
{
  return compareRows(*m_order, m_context.Lower, Item1, Item2);
}

void MailArea::sortMailList(int Order)
{
  setMailListOrder(Order);
  m_context.MailList.AlphaSort();
  SelectFirstMail();
}

void MailArea::showFolder(const Folder& F)
{
  TTntListView& List = m_context.MailList;
  // A missing folder and one without messages end the same way, with an empty list and the
  // folder's own message. Tested has no closing backslash, so one is added for the file search.
  if (!DirectoryExists(F.Tested) || storedMessageFiles(AnsiString(F.Tested) + "\\").empty()) {
    // Rows of the folder shown before would pass for this one's.
    List.Items()->Clear();
    m_context.ShowMessage(m_context.Translate(F.EmptyText, F.EmptyDefault));
    return;
  }
  LoadMailFolder(F.Path, List, [this] {
    m_context.ShowMessage(m_context.Translate(53, u"PROBLEM: Can't create folder for email"));
  });
  List.AlphaSort();
  // The date column keeps its width and the first two share the rest. With a client width of 500
  // and a date of 100, Free is 400 and both become 199, two pixels short of filling the list.
  const int DateWidth = List.Columns()->Count() > 2 ? List.Columns()->Items(2)->Width : 0;
  const int Free = List.ClientWidth() - DateWidth;
  setColumnWidth(List, 0, Free / 2 - 1);
  setColumnWidth(List, 1, Free / 2 - 1);
  if (List.Columns()->Count() > 0)
    List.Columns()->Items(0)->Caption =
        wideToAnsi(m_context.Translate(F.Caption, F.CaptionDefault));
  // Files were found above, but the load may still have produced no rows, so the count is tested
  // again.
  if (List.Items()->Count() == 0)
    m_context.ShowMessage(m_context.Translate(F.EmptyText, F.EmptyDefault));
}

void MailArea::ShowInbox()
{
  showFolder({".\\mail\\inbox", "mail\\inbox\\", 54, u"No mail in inbox", 38, u"From"});
}

void MailArea::ShowSentMail()
{
  showFolder(
      {".\\mail\\sentmail", "mail\\sentmail\\", 55, u"No mail in sent mail folder", 39, u"To"});
}

void MailArea::ShowDraftMail()
{
  showFolder({".\\mail\\draft", "mail\\draft\\", 86, u"No mail in draft folder.", 39, u"To"});
}

void MailArea::SelectFirstMail()
{
  TTntListView& List = m_context.MailList;
  if (List.Items()->Count() == 0)
    return;
  TListItem* First = List.Items()->Item(0);
  List.SetSelected(First);
  First->MakeVisible(false);
}

void MailArea::DeleteSelectedMail()
{
  TTntListView& List = m_context.MailList;
  TListItem* Row = List.Selected();
  if (!Row || List.Items()->Count() == 0)
    return;
  // The files are removed before the row, because deleting the row fires OnDeletion, set to
  // freeMailRowData in the constructor, and the file name must not be used after that.
  if (const auto* Data = static_cast<const Tinboxdata*>(Row->Data)) {
    // A file that will not go is passed over: the row goes all the same.
    std::error_code E;
    std::filesystem::remove(resolveForReading(Data->filename), E);
    std::filesystem::remove(resolveForReading(ChangeFileExt(Data->filename, ".bdy")), E);
  }
  Row->Delete();
  // The selection returns to the top of the list, not to the neighbour of the deleted row.
  SelectFirstMail();
}

// ---- Addresses ------------------------------------------------------------------------------

bool MailArea::IsInAddressBook(const AnsiString& Address) const
{
  const AnsiString Key = Trim(AnsiLowerCase(Address));
  for (const TIdEMailAddressItem& Entry : m_context.Addressbook.Addresses)
    if (Trim(AnsiLowerCase(Entry.Address)) == Key)
      return true;
  return false;
}

// Asks only for an address the book doesn't have yet. After a yes the book is written to its file
// at once, so the new entry doesn't depend on a later save.
void MailArea::OfferToAddAddress(const AnsiString& EntryText, const AnsiString& Address)
{
  if (IsInAddressBook(Address))
    return;
  const WideString Question = m_context.Translate(56, u"Do you want to add the address ") +
                              ansiToWide(EntryText) +
                              m_context.Translate(57, u" to the address book?**");
  if (!m_context.AskYesNo(Question))
    return;
  m_context.Addressbook.Add(EntryText);
  m_context.Addressbook.Save(AddressBookFile);
}

void MailArea::AddMailAddressToDestList()
{
  const AnsiString Typed = m_context.Input.GetText();
  if (trim(Typed).empty())
    return;
  const AnsiString T = Trim(Typed);
  // An "@" as the last character doesn't count: "user@" leaves "user" to search and is refused
  // before parsing. The text may hold several addresses, which are then handled one by one.
  const std::vector<TIdEMailAddressItem> Found =
      T.substr(0, T.size() - 1).find('@') == AnsiString::npos ? std::vector<TIdEMailAddressItem>()
                                                              : TIdEMailAddressList::parse(T);
  if (Found.empty()) {
    m_context.ShowMessage(m_context.Translate(172, u"Wrong email address"));
    return;
  }
  for (const TIdEMailAddressItem& A : Found) {
    // The address alone: a name typed with it is not kept.
    m_context.DestinationAddresses.Add(A.Address);
    // The book entry is the address in angle brackets with no name in front, while the bare
    // address serves for the search in the book.
    OfferToAddAddress(" <" + A.Address + ">", A.Address);
  }
  // Cleared only after success; a refused text stays in the field to be corrected.
  m_context.Input.SetText(AnsiString());
}

void MailArea::AddSelectedFromAddressBook()
{
  if (const std::optional<TIdEMailAddressItem> Entry = m_context.Addressbook.SelectedAddress()) {
    m_context.DestinationAddresses.Addresses.Add(*Entry);
    // Addresses was changed directly, so the view has to be told to refresh, as after the other
    // direct changes in this class.
    m_context.DestinationAddresses.updatefields();
  }
}

// ---- The outgoing mail ------------------------------------------------------------------------

void MailArea::ClearOutgoingMail()
{
  OutMsg.Clear();
  m_context.DestinationAddresses.Addresses.Clear();
  m_context.DestinationAddresses.updatefields();
}

// Returns a reference, so startAddressEdit can read the list and endAddressEdit write it through
// the same choice. A value outside the three lists is a caller's error.
TIdEMailAddressList& MailArea::outgoingList(Taddresslist List)
{
  switch (List) {
  case alCC:
    return OutMsg.CCList;
  case alBCC:
    return OutMsg.BCCList;
  case alRECIPIENTS:
    return OutMsg.Recipients;
  default:
    MyAssert(false, "AddressList!=alNONE");
    return OutMsg.Recipients;
  }
}

// The destination list is overwritten with a copy, and OutMsg stays unchanged until
// endAddressEdit. Which list is being edited is not remembered, so the caller must pass the same
// value to both.
void MailArea::startAddressEdit(Taddresslist List)
{
  m_context.DestinationAddresses.Addresses = outgoingList(List);
  m_context.DestinationAddresses.updatefields();
}

void MailArea::endAddressEdit(Taddresslist List)
{
  outgoingList(List) = m_context.DestinationAddresses.Addresses;
}

AnsiString MailArea::outgoingBodyText() const
{
  AnsiString Text;
  for (int i = 0; i < OutMsg.Body.Count(); ++i) {
    // The break goes in front of each line but the first, so the text has none at its end: "a" and
    // "b" give "a", CR LF, "b".
    if (i > 0)
      Text += "\r\n";
    Text += OutMsg.Body[i];
  }
  return Text;
}

void MailArea::setOutgoingBody(const AnsiString& Text)
{
  OutMsg.Body.Clear();
  OutMsg.Body.SetText(Text);
}

void MailArea::ShowOutgoingMail()
{
  m_context.FromField.SetText(OutMsg.From.Text());
  m_context.ToField.SetText(OutMsg.Recipients.EMailAddresses());
  m_context.CCField.SetText(OutMsg.CCList.EMailAddresses());
  m_context.BCCField.SetText(OutMsg.BCCList.EMailAddresses());
  m_context.SubjectField.SetText(OutMsg.Subject);
  m_context.Preview.setFileText(outgoingBodyText());
}

// ---- Reading --------------------------------------------------------------------------------

const Tinboxdata* MailArea::selectedRow() const
{
  TTntListView& List = m_context.MailList;
  if (List.Items()->Count() == 0 || !List.Selected())
    return nullptr;
  // The pointer leads to data held by the row and must not be kept beyond the row's deletion or a
  // reload of the list.
  return static_cast<const Tinboxdata*>(List.Selected()->Data);
}

void MailArea::saveAttachments()
{
  int Number = 0;
  for (const auto& Part : Msg.MessageParts) {
    const auto* A = dynamic_cast<const TIdAttachment*>(Part.get());
    if (!A)
      continue;
    // Counts attachments alone: with a text part first, an unusable name on the first attachment
    // still becomes "attachment1".
    ++Number;
    const AnsiString Name =
        AnsiString(AttachmentFolder) + "\\" + attachmentFileName(A->FileName, Number);
    std::error_code E;
    // A file of that name from an earlier save makes way first. A failed removal ends up in E and
    // the save is tried all the same.
    std::filesystem::remove(mapPath(Name), E);
    A->SaveToFile(Name);
  }
}

bool MailArea::ShowSelectedMail()
{
  const Tinboxdata* Row = selectedRow();
  if (!Row)
    return false;
  const AnsiString File = Row->filename;
  Msg.Clear();
  Msg.LoadFromFile(File);
  const bool HasAttachment =
      std::any_of(Msg.MessageParts.begin(), Msg.MessageParts.end(), [](const auto& Part) {
        return dynamic_cast<const TIdAttachment*>(Part.get()) != nullptr;
      });
  if (HasAttachment &&
      m_context.AskYesNo(m_context.Translate(
          58, u"Do you want to save the attached files in the folder 'Attachments'?"))) {
    const std::filesystem::path Folder = mapPath(AttachmentFolder);
    std::error_code E;
    if (!std::filesystem::is_directory(Folder, E))
      std::filesystem::create_directory(Folder, E);
    // The folder itself is tested and not create_directory's result, which is also false when the
    // folder already exists.
    if (!std::filesystem::is_directory(Folder, E)) {
      m_context.ShowMessage(m_context.Translate(59, u"Unable to create folder 'Attachments'!"));
      return false;
    }
    saveAttachments();
  }
  TStringList Lines;
  // The shown text comes from the .bdy file, while Msg supplies the header fields.
  Lines.LoadFromFile(ChangeFileExt(File, ".bdy"));
  m_context.Preview.setFileText(Lines.Text());
  m_context.Preview.SetSelStart(0);
  m_context.FromField.SetText(Msg.From.Text());
  m_context.ToField.SetText(Msg.Recipients.EMailAddresses());
  m_context.CCField.SetText(Msg.CCList.EMailAddresses());
  m_context.BCCField.SetText(Msg.BCCList.EMailAddresses());
  m_context.SubjectField.SetText(Msg.Subject);
  return true;
}

bool MailArea::PagePreview(bool Down)
{
  // The paging buttons may stand in a state without the preview.
  if (!m_context.Preview.Visible())
    return false;
  m_context.Preview.Perform(EM_SCROLL, Down ? SB_PAGEDOWN : SB_PAGEUP, 0);
  return true;
}

// ---- Composing ------------------------------------------------------------------------------

bool MailArea::PrepareQuotedMail()
{
  const Tinboxdata* Row = selectedRow();
  if (!Row)
    return false;
  // Subject and body of the same message: the selection may have moved
  // since a mail was shown.
  TIdMessage Selected;
  Selected.LoadFromFile(Row->filename);
  TStringList Lines;
  Lines.LoadFromFile(ChangeFileExt(Row->filename, ".bdy"));
  // Changes begin only after both files were read, and they cover subject, date and body. The
  // address lists are left to the callers: the two replies fill them afterwards, and
  // PrepareForward keeps what OutMsg has.
  OutMsg.Subject = Selected.Subject;
  OutMsg.Date = std::time(nullptr);
  OutMsg.Body.Clear();
  // A line already quoted gets a further mark, so "> Yes" becomes "> > Yes", and an empty line
  // becomes "> ".
  for (int i = 0; i < Lines.Count(); ++i)
    OutMsg.Body.Add("> " + Lines[i]);
  return true;
}

bool MailArea::PrepareReply()
{
  const Tinboxdata* Row = selectedRow();
  if (!Row)
    return false;
  // The row's address: the sender in the inbox, the recipients elsewhere.
  const AnsiString To = Row->address;
  if (!PrepareQuotedMail())
    return false;
  // Emptied first, so the recipients of a mail begun earlier don't receive this reply.
  OutMsg.Recipients.Clear();
  for (const TIdEMailAddressItem& A : TIdEMailAddressList::parse(To))
    OutMsg.Recipients.Add(A);
  OutMsg.Subject = EnsurePrefix("Re: ", OutMsg.Subject);
  return true;
}

bool MailArea::PrepareReplyAll()
{
  const Tinboxdata* Row = selectedRow();
  if (!Row)
    return false;
  TIdMessage Selected;
  // Read here as well, since PrepareQuotedMail keeps its loaded message to itself and the address
  // lists are needed below.
  Selected.LoadFromFile(Row->filename);
  if (!PrepareQuotedMail())
    return false;
  // Without a callback the own address is empty, and appendOthers then lets everybody through.
  const AnsiString Own = normalisedAddress(m_context.OwnAddress ? m_context.OwnAddress() : "");
  TIdEMailAddressList Sender;
  if (!Selected.From.Address.empty())
    Sender.Add(Selected.From);
  TIdEMailAddressList To;
  // The sender leads and the other recipients follow. A mail from A to the user and B, with C in
  // copy, gives A and B as recipients and C in copy.
  appendOthers(Sender, Own, To);
  appendOthers(Selected.Recipients, Own, To);
  // A mail the user sent to himself alone still goes somewhere.
  if (To.Count() == 0)
    To = Sender;
  TIdEMailAddressList CC;
  appendOthers(Selected.CCList, Own, CC);
  OutMsg.Recipients = To;
  OutMsg.CCList = CC;
  return true;
}

bool MailArea::PrepareForward()
{
  if (!PrepareQuotedMail())
    return false;
  OutMsg.Subject = EnsurePrefix("Fw: ", OutMsg.Subject);
  return true;
}

bool MailArea::PrepareSelectedDraft()
{
  const Tinboxdata* Row = selectedRow();
  if (!Row)
    return false;
  TIdMessage Draft;
  Draft.LoadFromFile(Row->filename);
  TStringList Lines;
  Lines.LoadFromFile(ChangeFileExt(Row->filename, ".bdy"));
  // The user's own lines, as they were written: not quoted.
  OutMsg.Subject = Draft.Subject;
  // The draft's saved date is replaced by the present time.
  OutMsg.Date = std::time(nullptr);
  OutMsg.Recipients = Draft.Recipients;
  OutMsg.CCList = Draft.CCList;
  OutMsg.Body.Assign(Lines);
  return true;
}

void MailArea::ChangeMailSubject()
{
  const AnsiString Typed = m_context.Input.GetText();
  if (trim(Typed).empty())
    return;
  // The text is trimmed only for the test above; the subject takes it exactly as typed, outer
  // blanks included. An empty field keeps the old subject.
  OutMsg.Subject = Typed;
  m_context.Input.SetText(AnsiString());
}

void MailArea::PrepareMailFromText()
{
  setOutgoingBody(m_context.Editor.fileText());
}

bool MailArea::LoadSelectedTextToMail()
{
  // A callback that was not set counts as no file selected, because calling an empty std::function
  // would throw.
  const AnsiString File = m_context.SelectedTextFile ? m_context.SelectedTextFile() : "";
  if (File.empty())
    return false;
  // Read as the file lists read text: by its byte-order mark, else 8-bit.
  TStringList Lines;
  Lines.LoadFromFile(File);
  OutMsg.Body.Assign(Lines);
  return true;
}

void MailArea::StartOfMail()
{
  TKqRichEdit& E = m_context.Editor;
  // Works on the user's document and not on OutMsg. The caret goes to the top so that the line
  // feed is put in there, and goes back afterwards to stand before it, on the new empty line.
  E.SetSelStart(0);
  E.AddChar(10);
  E.SetSelStart(0);
}

bool MailArea::SaveOutgoingAsDraft()
{
  // The same saver as after a failed send; before the main window hands
  // over the language, the English texts.
  const PickLanguage English = [](const AnsiString&, const AnsiString& E, const AnsiString&) {
    return E;
  };
  // Sending.Pick is tested when the draft is saved and not earlier, so a language handed over in
  // the meantime is used.
  return SaveDraftMail(
      OutMsg, [this](const AnsiString& M) { m_context.ShowMessageA(M); },
      Sending.Pick ? Sending.Pick : English);
}

} // namespace lumivox::qw5
