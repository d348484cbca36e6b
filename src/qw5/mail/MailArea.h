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
class TKqRichEdit;
class TMailListView;
class TTntListView;
class TListItem;

namespace lumivox::qw5 {

struct Tinboxdata;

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
  // Reading: the read-only preview and the five header fields.
  TKqRichEdit& Preview;
  TEdit& FromField;
  TEdit& ToField;
  TEdit& CCField;
  TEdit& BCCField;
  TEdit& SubjectField;
  // Composing: the user's document, whose text a mail may take.
  TKqRichEdit& Editor;
  // The user's own address (left out of a reply to all).
  std::function<AnsiString()> OwnAddress;
  // The text file selected in the file list; empty when no row is selected.
  std::function<AnsiString()> SelectedTextFile;
};

// The address book's file, in the current folder.
inline constexpr const char* AddressBookFile = ".\\Addressbook.txt";
// Where the attachments of a shown mail are saved, in the current folder.
inline constexpr const char* AttachmentFolder = ".\\Attachments";

// An attachment's name as it may be saved in the attachment folder: the
// sender's name is outside input, so only its last component is kept ("\",
// "/" and ":" separate) and control characters become "_"; an empty name,
// "." and ".." give "attachment" + Number.
AnsiString attachmentFileName(const AnsiString& SenderName, int Number);
// Prefix in front of Text unless Text begins with it (case-sensitive).
AnsiString EnsurePrefix(const AnsiString& Prefix, const AnsiString& Text);
// Drops the entries whose text form equals Address (blanks and control
// characters around both ignored); a named entry never equals a bare address.
void RemoveAddressFromList(const AnsiString& Address, TIdEMailAddressList& List);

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
  // The body of OutMsg as one text (lines joined by CR LF), and set from one.
  AnsiString outgoingBodyText() const;
  void setOutgoingBody(const AnsiString& Text);
  // The outgoing mail in the header fields and the preview.
  void ShowOutgoingMail();

  // ---- Reading --------------------------------------------------------------------------
  // The selected row's message into Msg, the preview and the header fields,
  // its attachments saved on request; false with no selected row.
  bool ShowSelectedMail();
  // One page of the preview down or up; false while it is hidden.
  bool PagePreview(bool Down);

  // ---- Composing ------------------------------------------------------------------------
  // OutMsg from the selected row: its subject, now as date and its body
  // quoted ("> "); false, OutMsg untouched, with no selected row.
  bool PrepareQuotedMail();
  bool PrepareReply();
  bool PrepareReplyAll();
  bool PrepareForward();
  // The selected draft taken up: subject, address lists and body as saved.
  bool PrepareSelectedDraft();
  void ChangeMailSubject();
  void PrepareMailFromText();
  // The body from the selected text file; false, nothing changed, when no
  // file is selected.
  bool LoadSelectedTextToMail();
  void StartOfMail();
  // OutMsg as the next message of "mail\draft"; true when it was written.
  // OutMsg stays as it was.
  bool SaveOutgoingAsDraft();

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
  // The selected row's data and its message read from the store; none
  // without a selected row.
  const Tinboxdata* selectedRow() const;
  void saveAttachments();
  MailContext m_context;
  // Shared with the list's comparison, which may outlive the area.
  std::shared_ptr<int> m_order = std::make_shared<int>(2);
};

} // namespace lumivox::qw5
