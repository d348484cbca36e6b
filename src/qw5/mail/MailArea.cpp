#include "qw5/mail/MailArea.h"

#include "controls/MyAssert.h"
#include "language/Strfuncs.h"
#include "platform/os/CodePage.h"
#include "platform/os/Files.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/SysUtils.h"
#include "qw5/mail/MailListView.h"
#include "qw5/mail/MailSupport.h"

#include <filesystem>

namespace lumivox::qw5 {

namespace {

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

void setColumnWidth(TListView& List, int Column, int Width)
{
  if (Column < List.Columns()->Count())
    List.Columns()->Items(Column)->Width = Width;
}

} // namespace

MailArea::MailArea(MailContext Context) : m_context(std::move(Context))
{
  // The handlers hold nothing of the area: the list may go after it.
  m_context.MailList.OnDeletion = &freeMailRowData;
  m_context.MailList.OnCompare = [Order = m_order,
                                  Lower = m_context.Lower](TObject*, TListItem* Item1,
                                                           TListItem* Item2, int, int& Compare) {
    Compare = compareRows(*Order, Lower, Item1, Item2);
  };
}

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
    sortMailList(Event - eSORTMAILLISTFROMATOZ);
    return true;
  case eDELETESELECTEDMAIL:
    DeleteSelectedMail();
    if (m_context.MailList.Items()->Count() > 0)
      return true;
    m_context.ShowMessage(m_context.Translate(54, u"No mail in inbox"));
    return false;
  case eLOADSENTMAIL:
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
  case eSENDOUTGOINGMAIL:
    return SendOutgoingMail(Sending, OutMsg);
  case eGETEMAILHEADERS:
    setMailListOrder(3);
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
  const int DateWidth = List.Columns()->Count() > 2 ? List.Columns()->Items(2)->Width : 0;
  const int Free = List.ClientWidth() - DateWidth;
  setColumnWidth(List, 0, Free / 2 - 1);
  setColumnWidth(List, 1, Free / 2 - 1);
  if (List.Columns()->Count() > 0)
    List.Columns()->Items(0)->Caption =
        wideToAnsi(m_context.Translate(F.Caption, F.CaptionDefault));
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
  if (const auto* Data = static_cast<const Tinboxdata*>(Row->Data)) {
    // A file that will not go is passed over: the row goes all the same.
    std::error_code E;
    std::filesystem::remove(resolveForReading(Data->filename), E);
    std::filesystem::remove(resolveForReading(ChangeFileExt(Data->filename, ".bdy")), E);
  }
  Row->Delete();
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
    OfferToAddAddress(" <" + A.Address + ">", A.Address);
  }
  m_context.Input.SetText(AnsiString());
}

void MailArea::AddSelectedFromAddressBook()
{
  if (const std::optional<TIdEMailAddressItem> Entry = m_context.Addressbook.SelectedAddress()) {
    m_context.DestinationAddresses.Addresses.Add(*Entry);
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

void MailArea::startAddressEdit(Taddresslist List)
{
  m_context.DestinationAddresses.Addresses = outgoingList(List);
  m_context.DestinationAddresses.updatefields();
}

void MailArea::endAddressEdit(Taddresslist List)
{
  outgoingList(List) = m_context.DestinationAddresses.Addresses;
}

} // namespace lumivox::qw5
