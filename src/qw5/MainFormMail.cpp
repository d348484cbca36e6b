// The main window's side of mail: what it hands the mail area.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "language/KqLanguage.h"
#include "platform/vcl/ComCtrls.h"
#include "qw5/DownloadMailsForm.h"
#include "qw5/SendMailForm.h"
#include "qw5/Translation.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/mail/DialUp.h"
#include "qw5/mail/MailArea.h"
#include "qw5/mail/MailListView.h"
#include "qw5/mail/MailSending.h"

#include <cstdlib>

namespace {
// Connects the mail area to the main window by handing it controls and callbacks that reach back
// into the window. Sending and fetching each get their own set of callbacks, and each opens a
// modal dialog whose context is set just before it is shown. The settings are read from the
// window's controls at each call, so a changed setting counts from the next transfer on. The
// statistics mail goes a shorter way, with neither the area nor a dialog.
lumivox::qw5::MailSettings mailSettings(const TMainForm& F);
// 110 always; LUMIVOX_POP3_PORT points a test run at a server of its own.
int pop3Port()
{
  // An unset variable, text without a leading number, 0, a negative number and 65536 all end at
  // 110; "abc" is read as 0 and so gives 110, while "1110" gives 1110.
  const char* Port = std::getenv("LUMIVOX_POP3_PORT");
  const int Value = Port ? std::atoi(Port) : 0;
  return Value > 0 && Value < 65536 ? Value : 110;
}
// A dial-up connection for one transfer; no service is installed. Shown
// tells its errors.
lumivox::qw5::DialUp dialUp(std::function<void(const AnsiString&)> Shown)
{
  return lumivox::qw5::dialUpThrough(
      std::make_shared<lumivox::qw5::TmsRas>(lumivox::qw5::notInstalledRas(), std::move(Shown)));
}
} // namespace

std::unique_ptr<lumivox::qw5::MailArea> TMainForm::makeMailArea()
{
  // The callbacks hold a plain pointer to this window, so the window must outlive the area. The
  // controls are dereferenced here and must exist before the call.
  auto Area = std::make_unique<lumivox::qw5::MailArea>(lumivox::qw5::MailContext{
      *MailList, *Addressbook, *DestinationAddresses, *Input,
      [this](const AnsiString& Key) { return Lang->charset.lower(Key); },
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [this](const AnsiString& Message) { ShowDwellMessage(Message); },
      [this](const WideString& Question) { return AskYesNo(Question); }, *ShowFile, *From, *To, *CC,
      *BCC, *Subject, *Editor, [this] { return ReplyToMail->Default; },
      [this] {
        // The folder is read when the area asks, not when it is made. Folder "C:\Docs" with row
        // "a.txt" gives "C:\Docs\a.txt"; with no row selected the result is empty.
        TListItem* Row = FileList->Selected();
        return Row ? m_documents->CurrentFolder + "\\" + Row->Caption() : AnsiString();
      }});
  // The callbacks below may keep this reference: returning the unique_ptr hands over ownership but
  // does not move the area itself.
  lumivox::qw5::MailArea& Mail = *Area;
  Mail.Sending = {
      [this] { return mailSettings(*this); },
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [this](const WideString& Question) { return AskYesNo(Question); },
      [this](const AnsiString& Message) { ShowDwellMessage(Message); },
      &PickText,
      [this, &Mail] {
        // The dialog works directly on the area's outgoing message through this pointer, while the
        // settings and the dial-up connection are made anew for each sending.
        SendMailForm->Context = {
            &Mail.OutMsg,
            mailSettings(*this),
            dialUp([this](const AnsiString& Message) { ShowDwellMessage(Message); }),
            [this](const AnsiString& Message) { ShowDwellMessage(Message); },
            {},
            &PickText};
        SendMailForm->ShowModal();
        // The form lives on after the dialog closes, so it must not keep a pointer into the area.
        SendMailForm->Context.OutMsg = nullptr;
      },
      [this] { PerformEvent(eCLEAROUTGOINGMAIL, AnsiString(), 0, -1); }};
  Mail.Fetching = {
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Question) { return AskYesNo(Question); },
      [this] { return UseDialup->Default; },
      [this] {
        // Unlike the sending context, this one is changed in place: a field not assigned here
        // keeps its value from the fetch before.
        lumivox::qw5::FetchContext& C = DownloadMailsForm->Context;
        C.Settings = mailSettings(*this);
        C.Pop3Port = pop3Port();
        C.Dial = dialUp([this](const AnsiString& Message) { ShowDwellMessage(Message); });
        C.ShowMessage = [this](const AnsiString& Message) { ShowDwellMessage(Message); };
        C.SetStatus = {};
        C.Pick = &PickText;
        DownloadMailsForm->ShowModal();
      }};
  return Area;
}

void TMainForm::ClearOutgoingMail()
{
  m_mail->ClearOutgoingMail();
}

namespace {

// Gathers the current settings into one value; a caller that needs newer ones must call again.
lumivox::qw5::MailSettings mailSettings(const TMainForm& F)
{
  lumivox::qw5::MailSettings S;
  S.SMTPusername = F.SMTPusername->Default;
  S.SMTPpassword = F.SMTPpassword->Default;
  S.SMTPservername = F.SMTPservername->Default;
  S.SMTPserverport = F.SMTPserverport->Default;
  S.SMTPauthenticationtype = F.SMTPauthenticationtype->Default;
  S.Pop3ServerName = F.Pop3ServerName->Default;
  S.Pop3ServerUser = F.Pop3ServerUser->Default;
  S.Pop3ServerPassword = F.Pop3ServerPassword->Default;
  S.UseDialup = F.UseDialup->Default;
  S.DialupConnection = F.DialupConnection->Default;
  S.ReplyToName = F.ReplyToName->Default;
  S.ReplyToMail = F.ReplyToMail->Default;
  return S;
}

} // namespace

void TMainForm::SendStatisticsMail()
{
  // "_morestats.txt" and its previous file stay until a server took them:
  // their lines go out with the next mail that is.
  lumivox::qw5::DialUp Dial = dialUp([](const AnsiString&) {}); // nothing shows any more
  // The qualified name reaches the free function; without it the lookup would find this method
  // first.
  lumivox::qw5::SendStatisticsMail({MailStatsFrom->Default, MailStatsRecipient->Default},
                                   mailSettings(*this), Dial);
}
