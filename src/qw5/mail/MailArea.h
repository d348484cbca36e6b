#pragma once
#include "layout/QwDefs.h"
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"
#include "qw5/mail/MailFetching.h"
#include "qw5/mail/MailMessage.h"
#include "qw5/mail/MailSending.h"

#include <functional>
#include <memory>

class TEdit;
class TMailListView;
class TTntListView;
class TListItem;

namespace lumivox::qw5 {

// What the mail area works on, handed by the main window.
struct MailContext {
  TTntListView& MailList; // From (or To), Subject, Date
  TMailListView& Addressbook;
  TMailListView& DestinationAddresses;
  TEdit& Input; // the one-line input field
  // The language's lower-casing of the sort keys.
  std::function<AnsiString(const AnsiString&)> Lower;
  // What only the main window can do.
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage; // dwelled away
  std::function<void(const AnsiString& Message)> ShowMessageA;
  std::function<bool(const WideString& Question)> AskYesNo;
};

// The address book's file, in the current folder.
inline constexpr const char* AddressBookFile = ".\\Addressbook.txt";

// The mail events: the store's folders in the mail list and their orders,
// deleting a message, the address book and the destination list, and the
// outgoing mail (OutMsg) with the one shown (Msg).
class MailArea : public EventOperations {
public:
  explicit MailArea(MailContext Context);

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // The mail being written and the one shown.
  TIdMessage OutMsg;
  TIdMessage Msg;
  // Sending the outgoing mail (event 29); set by the main window.
  SendingContext Sending;
  // Fetching the mail (events 22 and 55); set by the main window.
  FetchingContext Fetching;

  // ---- The mail list ----------------------------------------------------------------
  // 0 from A-Z, 1 from Z-A, 2 date oldest first, 3 newest first, 4 subject
  // A-Z, 5 Z-A; 2 at start, for the run.
  int mailListOrder() const { return *m_order; }
  void setMailListOrder(int Order) { *m_order = Order; }
  void ShowInbox();
  void ShowSentMail();
  void ShowDraftMail();
  void SelectFirstMail();
  void DeleteSelectedMail();
  // The list's comparison of two rows by the current order.
  int MailListCompare(const TListItem* Item1, const TListItem* Item2) const;

  // ---- Addresses ----------------------------------------------------------------------
  bool IsInAddressBook(const AnsiString& Address) const;
  void OfferToAddAddress(const AnsiString& EntryText, const AnsiString& Address);
  void AddMailAddressToDestList();
  void AddSelectedFromAddressBook();

  // ---- The outgoing mail ----------------------------------------------------------------
  // OutMsg emptied, and the destination list with it.
  void ClearOutgoingMail();
  // An address-list button: the destination list takes OutMsg's list to edit
  // (recipients, copy or blind copy), and gives it back at the end.
  void startAddressEdit(Taddresslist List);
  void endAddressEdit(Taddresslist List);

private:
  struct Folder {
    const char* Tested;
    const char* Path;
    int EmptyText;
    const char16_t* EmptyDefault;
    int Caption;
    const char16_t* CaptionDefault;
  };
  void showFolder(const Folder& F);
  void sortMailList(int Order);
  TIdEMailAddressList& outgoingList(Taddresslist List);
  MailContext m_context;
  // Shared with the list's comparison, which may outlive the area.
  std::shared_ptr<int> m_order = std::make_shared<int>(2);
};

} // namespace lumivox::qw5
