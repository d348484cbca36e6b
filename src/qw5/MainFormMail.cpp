// The main window's side of mail: what it hands the mail area.
#include "qw5/QwUnit.h"

#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "language/KqLanguage.h"
#include "platform/vcl/ComCtrls.h"
#include "qw5/Translation.h"
#include "qw5/documents/DocumentsArea.h"
#include "qw5/mail/MailArea.h"
#include "qw5/mail/MailListView.h"

std::unique_ptr<lumivox::qw5::MailArea> TMainForm::makeMailArea()
{
  return std::make_unique<lumivox::qw5::MailArea>(lumivox::qw5::MailContext{
      *MailList, *Addressbook, *DestinationAddresses, *Input,
      [this](const AnsiString& Key) { return Lang->charset.lower(Key); },
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [this](const AnsiString& Message) { ShowDwellMessage(Message); },
      [this](const WideString& Question) { return AskYesNo(Question); }, *ShowFile, *From, *To, *CC,
      *BCC, *Subject, *Editor, [this] { return ReplyToMail->Default; },
      [this] {
        TListItem* Row = FileList->Selected();
        return Row ? m_documents->CurrentFolder + "\\" + Row->Caption() : AnsiString();
      }});
}

void TMainForm::ClearOutgoingMail()
{
  m_mail->ClearOutgoingMail();
}
