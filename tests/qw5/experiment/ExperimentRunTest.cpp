#include "PressTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/MessageForm.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "qw5/ParametersForm.h"
#include "qw5/QwUnitFiles.h"

#include <gtest/gtest.h>

using namespace lumivox::test;

namespace {

// Cells of the bottom two rows: the editor covers the top one.
constexpr int Start = 4, Next = 5, Letter = 6;

// The window in dwell control on a state with the experiment's buttons: the
// start (eEXPERIENCE, failure to state 1), the end of a sentence
// (eJAPENDOFSENTENCE) and the letter "x". The manuscript and the
// statistics files are opened as at a start in the test's folder.
struct Experimenting {
  Experimenting(Desk& d, const std::string& Script, const std::string& General)
      : p(d, "[General]\r\nAskForStat=0\r\n" + General + "[Voice]\r\nOutputDevice=1\r\n")
  {
    if (!Script.empty())
      p.folders.writeWorkFile("script.txt", Script);
    lumivox::qw5::unitFiles().openAtStart();
    d.app().CreateForm(ParametersForm);
    p.form->AskForStat->Load();
    p.form->OpenStatisticsFiles();
    p.form->LogTimerResolution(); // as the first activation does
    states[0][Start] = eventButton(eEXPERIENCE, -1, 1, 0, u"Start");
    states[0][Next] = eventButton(eJAPENDOFSENTENCE, -1, -1, 0, u"Next");
    Tqwbutton x;
    x.Buttontype = bCHAR;
    x.Parameter = u"x";
    x.Caption = u"x";
    x.NextState = -1;
    states[0][Letter] = x;
    states[1][4] = eventButton(eNONE, 0, 0, 0, u"Failed");
    p.folders.writeProgramFile("Qw5.ini", p.settingsFile());
    p.form->DwellTime->SetValue(300);
    EXPECT_TRUE(p.form->PerformEvent(eCONTROLTYPE, "", 1, -1));
    p.show();
  }
  ~Experimenting()
  {
    ExperimentActive = false;
    lumivox::qw5::unitFiles().closeAll();
  }
  // The next gaze message is read and then dwelt away.
  void dwellMessageAway(WideString& Said)
  {
    p.desk.answerNextModal([this, &Said](TForm&) {
      Said = MessageForm->MessageText;
      p.desk.moveTo(MessageForm->YesLabel);
      p.desk.advance(5000);
    });
  }
  std::string summaryLog() const
  {
    lumivox::qw5::unitFiles().SummaryLog.flush();
    return p.folders.readWorkFile("Stats1.txt");
  }
  std::string mainLog() const
  {
    lumivox::qw5::unitFiles().MainLog.flush();
    return p.folders.readWorkFile("Stats.txt");
  }
  Pressing p;
};

} // namespace

TEST(ExperimentArea, AThreeSentenceManuscriptRunsByDwellToItsClosingSummaries)
{
  Desk desk;
  Experimenting e(desk, "SENTENCE\nOne cat.\nSENTENCE\nTwo dogs.\nSENTENCE\nThree birds.\n",
                  "ExperimentInteractive=1\r\n");
  // The experimenter keeps the first sentence and all three.
  desk.answerNextModal([](TForm& f) {
    auto& Form = dynamic_cast<TParametersForm&>(f);
    EXPECT_EQ(Form.LB->Items()->Count(), 3);
    EXPECT_EQ(Form.LB->ItemIndex(), 0);
    EXPECT_EQ(Form.TB->Position(), 3);
    Form.OkButton->Click();
  });
  e.p.dwellOn(Start);
  EXPECT_EQ(CurrentStateId, 0) << "the experiment started";
  EXPECT_TRUE(ExperimentActive);
  EXPECT_TRUE(e.p.form->UCLabel[Start]->DisableMouseClick) << "only a dwell presses";

  // The first sentence comes at the next end of a sentence, whole and selected.
  e.p.dwellOn(Next);
  EXPECT_EQ(e.p.form->Editor->GetText(), "One cat.");
  EXPECT_EQ(e.p.form->Editor->SelLength(), 8);
  e.p.dwellOn(Next);
  EXPECT_EQ(e.p.form->Editor->GetText(), "Two dogs.");
  // The test person copies it: the first letter replaces the sentence.
  e.p.dwellOn(Letter);
  e.p.dwellOn(Letter);
  EXPECT_EQ(e.p.form->Editor->GetText(), "Xx");
  e.p.dwellOn(Next);
  EXPECT_EQ(e.p.form->Editor->GetText(), "Three birds.");

  WideString Said;
  e.dwellMessageAway(Said);
  e.p.dwellOn(Next);
  EXPECT_EQ(Said, u"The experiment is over. Lumivox will shut down, Thanks.");
  EXPECT_TRUE(desk.app().Terminated()) << "the program closes";

  const std::string Summary = e.summaryLog();
  const std::size_t Wpm = Summary.find("\r\nWPM SUMMARY\r\n");
  ASSERT_NE(Wpm, std::string::npos) << Summary;
  // A sentence taken with its one press counts as no input; the copied one
  // has its rates: three presses for two characters.
  const std::string Closing = Summary.substr(Wpm);
  const std::size_t Kspc = Closing.find("\r\n\r\nKSPC SUMMARY\r\n");
  const std::size_t Input = Closing.find("\r\n\r\nUSER INPUT:\r\n");
  ASSERT_NE(Kspc, std::string::npos) << Closing;
  ASSERT_NE(Input, std::string::npos) << Closing;
  EXPECT_EQ(Closing.substr(Kspc), "\r\n\r\nKSPC SUMMARY\r\n0 \r\n1.5 \r\n0 \r\n"
                                  "\r\nUSER INPUT:\r\nNo input \r\nXx \r\nNo input \r\n");
  const std::string WpmList = Closing.substr(15, Kspc - 15);
  EXPECT_EQ(WpmList.substr(0, 4), "0 \r\n") << WpmList;
  EXPECT_NE(WpmList.substr(4, 2), "0 ") << "the copied sentence took time: " << WpmList;
  EXPECT_EQ(WpmList.substr(WpmList.size() - 4), "\r\n0 ") << WpmList;
  const std::string Log = e.mainLog();
  EXPECT_NE(Log.find("SUMMARY4: Sentence was: One cat.\r\n"), std::string::npos) << Log;
  EXPECT_NE(Log.find("SUMMARY4: Sentence was: Three birds.\r\n"), std::string::npos) << Log;
}

TEST(ExperimentArea, AMissingOrFaultyManuscriptFailsTheEventWithItsMessage)
{
  struct Case {
    const char* what;
    std::string script;
    const char16_t* said;
  } cases[] = {
      {"missing", "", u"Cannot find manuscript file ('script.txt') - stop"},
      {"empty", "\n\n", u"Manuscript file ('script.txt') is faulty or empty - stop"},
      {"stray keyword", "SENTENCE\nOne.\nSENTENS\nTwo.\n",
       u"Manuscript file ('script.txt') is faulty or empty - stop\nline 3 is neither SENTENCE nor "
       u"MESSAGE: \"SENTENS\""},
      {"truncated", "SENTENCE\nOne.\nMESSAGE\nfirst\n",
       u"Manuscript file ('script.txt') is faulty or empty - stop\nthe file ends inside the "
       u"MESSAGE of line 4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Desk desk;
    Experimenting e(desk, c.script, "");
    WideString Said;
    e.dwellMessageAway(Said);
    e.p.dwellOn(Start);
    EXPECT_EQ(Said, c.said);
    EXPECT_EQ(CurrentStateId, 1) << "the button's failure state";
    // Nothing of it runs: the next end of a sentence shows no item.
    e.p.form->Editor->SetText("mine");
    CurrentStateId = 0;
    e.p.form->ChangeState(0, -1);
    WideString End;
    e.dwellMessageAway(End);
    e.p.dwellOn(Next);
    EXPECT_EQ(End, u"The experiment is over. Lumivox will shut down, Thanks.");
  }
}

TEST(ExperimentArea, MessagesShowTheirSecondLineAndTheManuscriptIsReadOncePerRun)
{
  Desk desk;
  Experimenting e(desk, "MESSAGE\nnot shown\nRead this first.\nSENTENCE\nOnly one.\n", "");
  e.p.dwellOn(Start);
  WideString Said;
  e.dwellMessageAway(Said);
  e.p.dwellOn(Next);
  EXPECT_EQ(Said, u"Read this first.");
  EXPECT_EQ(e.p.form->Editor->GetText(), "Only one.");
  // A second start in the same run finds the manuscript used.
  e.dwellMessageAway(Said);
  e.p.dwellOn(Start);
  EXPECT_EQ(Said, u"Cannot find manuscript file ('script.txt') - stop");
  EXPECT_EQ(CurrentStateId, 1);
}
