// Loading a layout: its tables replace the loaded ones and the language, the
// prediction keys and the user-interface texts follow it.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqAutoCorrect.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "language/BigWordPred.h"
#include "language/KqLanguage.h"
#include "platform/os/CodePage.h"
#include "qw5/QwUnitFiles.h"
#include "qw5/Translation.h"
#include "qw5/apps/ApplicationsArea.h"
#include "qw5/textentry/IMEControl.h"
#include "qw5/textentry/TextEntryValues.h"

#include <fstream>

namespace {

Tkeygenerators keyGeneratorOf(Tpredictor Predictor)
{
  switch (Predictor) {
  case ptAMB6BUTTONS:
    return mgT9;
  case ptAMB2BUTTONS:
    return mgT9tk;
  default:
    return mgNEUTRAL;
  }
}

} // namespace

bool TMainForm::LoadLayout(const AnsiString& FileName)
{
  return loadLayout(FileName, false);
}

bool TMainForm::LoadLayoutAndKeepIt(const AnsiString& FileName)
{
  // Saved before the load, a file that cannot be read would be tried again
  // at every start and lock the user out.
  LoadLayout(FileName);
  DefaultLayout->SetValue(FileName);
  DefaultLayout->Save();
  return true;
}

bool TMainForm::loadLayout(const AnsiString& FileName, bool AtStart)
{
  Tprogram Program;
  Program.LoadProgram(FileName); // a press shows the error and stays
  useLayout(Program, AtStart);
  return true;
}

void TMainForm::useLayout(const Tprogram& Program, bool AtStart)
{
  // Without the new language's folder the program stops; that is found out
  // before the loaded language is let go of.
  checkLanguageFolder(languageFolderOf(Program.Language));
  // What the user taught the old language outlives the change; a save that
  // fails leaves the old layout in force.
  if (!AtStart)
    saveUserLanguage();
  states = Program.States;
  layouts = Program.Layouts;
  StartState = Program.StartState;
  // A start state the file does not hold would leave the grid dead: the
  // lowest state is shown instead.
  if (!states.empty() && states.find(StartState) == states.end())
    StartState = states.begin()->first;
  ExperimentActive = Program.Mode == mEXPERIMENT;
  TheTranslation.Load(Program.Language, this);
  if (!AtStart) { // at start nothing is loaded yet
    Lang->clear();
    WordPred->clear();
    AutoCorrect->clear();
    Lang->initTranduce();
  }
  // The word predictor builds its keys the same way as the language.
  const Tkeygenerators Keys = keyGeneratorOf(Program.Predictor);
  Lang->setkeygenerator(Keys);
  WordPred->KeyGenerator = Keys;
  Editor->LanguageCode = static_cast<TLanguageCode>(Program.Language);
  Input->LanguageCode = static_cast<TLanguageCode>(Program.Language);
  SetTextLanguage(static_cast<std::uint8_t>(Program.Language));
  ChineseImeLanguage = Program.Language == ChineseNew;
  // 8-bit text is Shift-JIS while a Japanese layout is loaded, GB2312 for
  // the Chinese ones, else Latin-1.
  if (Program.Language == Japanese)
    lumivox::setAnsiCodePage(lumivox::CP_SHIFTJIS);
  else if (Program.Language == Chinese || Program.Language == ChineseNew)
    lumivox::setAnsiCodePage(lumivox::CP_GBK);
  else
    lumivox::setAnsiCodePage(lumivox::CP_LATIN1);
  if (ChineseImeLanguage) {
    // The simplified-Chinese input runs on the English language data, its
    // characters drawn in the GB2312 character set.
    TFont F = Font();
    F.Charset = 134;
    SetFont(F);
  }
  SetupLanguage(Program.Language);
  // A fresh input-method controller on the Editor, its input method closed.
  // The one of the previous layout closes its own first, and input-method
  // typing ends with it: letters must not go into an input method that is
  // closed.
  IME->Open(false);
  IME = std::make_unique<TIMEControl>(Editor->Handle(), &TextEntry.ImeInputActive);
  IME->Open(false);
  TextEntry.ImeInputActive = false;
  // The controllers of outside applications, made anew for every layout;
  // the programs the old ones started keep running.
  if (m_apps)
    m_apps->loadControls("./AppInfo.ini");
  ZoomOnEnter->Load();
  SetZoomOnEnter(ZoomOnEnter->Default);
  if (ExperimentActive)
    setUpExperiment(AtStart);
  SetForegroundWindow(Handle());
  if (!AtStart)
    CurrentStateId = StartState; // at start the first activation shows it
}
