/*
 * Runs the mail area without a main window: controls are placed on a test desk and handed to it by
 * reference, with callbacks in place of dialogs. A test fills the store or the lists, sets the
 * input and the queued answers, sends an event through run, and then reads the rows and the
 * recorded messages and questions. The members are built in the order they are declared, so the
 * store and desk must stand before the controls, and the controls before the area that refers to
 * them.
 */
#pragma once
#include "Desk.h"
#include "MailTestSupport.h"
#include "controls/KqRichEdit.h"
#include "language/charset.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "qw5/mail/MailArea.h"
#include "qw5/mail/MailListView.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>

namespace lumivox::test {

// The mail area over its lists and the input field on a desk, in a store
// folder of its own. Messages and questions are recorded; questions are
// answered from a queue (no when it is empty).
struct MailDesk {
  StoreFolder store;
  Desk desk;
  // The columns are added before the area exists, because the folder views set captions and widths
  // of columns by index.
  TTntListView* mailList = [this] {
    auto* L = desk.place<TTntListView>(0, 0, 600, 300);
    for (const char* C : {"From", "Subject", "Date"})
      L->Columns()->Add()->Caption = C;
    return L;
  }();
  TMailListView* book = desk.place<TMailListView>(0, 310, 300, 200);
  TMailListView* dest = desk.place<TMailListView>(310, 310, 300, 200);
  TEdit* input = desk.place<TEdit>(0, 520, 300, 30);
  TKqRichEdit* preview = desk.place<TKqRichEdit>(620, 0, 300, 120);
  TEdit* fromField = desk.place<TEdit>(620, 130, 300, 24);
  TEdit* toField = desk.place<TEdit>(620, 160, 300, 24);
  TEdit* ccField = desk.place<TEdit>(620, 190, 300, 24);
  TEdit* bccField = desk.place<TEdit>(620, 220, 300, 24);
  TEdit* subjectField = desk.place<TEdit>(620, 250, 300, 24);
  TKqRichEdit* editor = desk.place<TKqRichEdit>(620, 280, 300, 200);
  // Read through a callback at each call, so a test may change it after the area is built. The
  // same holds for textFile.
  std::string ownAddress = "me@example.org";
  std::string textFile; // the file list's selected file
  std::vector<std::string> said;
  std::vector<std::string> asked;
  std::deque<bool> answers;
  // Declared last, so it is destroyed first, while the controls it refers to still exist. The
  // callbacks capture this, so the desk must stay where it was built.
  std::unique_ptr<lumivox::qw5::MailArea> area =
      std::make_unique<lumivox::qw5::MailArea>(lumivox::qw5::MailContext{
          *mailList, *book, *dest, *input, [](const AnsiString& S) { return Tcharset().lower(S); },
          [](int, const WideString& Default) { return Default; },
          [this](const WideString& M) { said.push_back(toUtf8(M)); },
          [this](const AnsiString& M) { said.push_back(M); },
          [this](const WideString& Q) {
            // Recorded before the queue is looked at, so a question answered by the default no is
            // listed too.
            asked.push_back(toUtf8(Q));
            if (answers.empty())
              return false;
            const bool A = answers.front();
            answers.pop_front();
            return A;
          },
          *preview, *fromField, *toField, *ccField, *bccField, *subjectField, *editor,
          [this] { return AnsiString(ownAddress); }, [this] { return AnsiString(textFile); }});

  // Gives back the event's own result, which is false for example when a folder has no mail.
  bool run(Tevent Event) { return area->perform(Event, AnsiString(), 0, -1); }
  // Reads the first column only. The texts stay in the code page, so expected values write ø as
  // \xF8. The casts let a const list be read; nothing is changed through them.
  std::vector<std::string> rows(const TListView& L) const
  {
    std::vector<std::string> R;
    for (int i = 0; i < const_cast<TListView&>(L).Items()->Count(); ++i)
      R.push_back(const_cast<TListView&>(L).Items()->Item(i)->Caption());
    return R;
  }
  std::vector<std::string> mailRows() const { return rows(*mailList); }
  // -1 when no row is selected, as after sorting an empty list.
  int selectedMail() const { return mailList->ItemIndex(); }
};

} // namespace lumivox::test
