// The settings a user changes from the grid itself, the summary that shows
// them, dwell on or off for every dwell control of the window, the pointer's
// visibility, and the gaze dialogs through which the program asks and tells.
#include "qw5/QwUnit.h"

#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqLabel.h"
#include "controls/MessageForm.h"
#include "controls/UCLabelComponent.h"
#include "controls/YNform.h"
#include "platform/os/CodePage.h"
#include "platform/vcl/Screen.h"
#include "platform/vcl/Timer.h"
#include "platform/vcl/TntStdCtrls.h"
#include "qw5/Translation.h"

#include <algorithm>

namespace {

// Smaller than this the editor's text is no text at all; the user could not
// read the summary to step back up.
constexpr int MinEditorFontSize = 2;

WideString number(long long Value)
{
  return lumivox::ansiToWide(IntToStr(Value));
}

// A dialog's label takes the grid's font, so it reads as large as the
// buttons, but keeps its own text colour: the grid's colour is chosen for the
// grid's buttons and may be the dialog's black.
void takeGridFont(TUCLabelComponent& Label, const TFont& Grid)
{
  TFont F = Grid;
  F.Color = Label.Font().Color;
  Label.SetFont(F);
}

} // namespace

// ---- Stepping the chosen setting ----------------------------------------------------

void TMainForm::IncreaseSetting()
{
  if (CurrentSetting == "FONT") {
    stepEditorFont(+2);
  } else if (CurrentSetting == "MINBUTTONFONTSIZE") {
    UserDefineMinFontSize->SetValue(UserDefineMinFontSize->Default + 2);
    UserDefineMinFontSize->Save();
  } else if (CurrentSetting == "DWELL") {
    // The grid's dwell is the stored time, whatever it was before: stepping
    // up from clicking starts at the stored time, not at 50 ms.
    DwellTime->SetValue(DwellTime->Default + 50);
    DwellControlActive = true;
    CurrentDwell = DwellTime->Default;
    SetDwell(true, DwellTime->Default);
    ControlType->Save();
    DwellTime->Save();
  } else if (CurrentSetting == "SCANTIME") {
    LayoutScanTimer->SetInterval(LayoutScanTimer->Interval() + 50);
    AutoScanTime->SetValue(static_cast<int>(LayoutScanTimer->Interval()));
    AutoScanTime->Save();
  } else if (CurrentSetting == "CLICKPAUSE") {
    ClickPause->SetValue(ClickPause->Default + 100);
    ClickPause->Save();
  } else if (CurrentSetting == "VOICE") {
    if (Volume->Default >= 3)
      return;
    Volume->SetValue(Volume->Default + 1);
    ApplyVolume();
  } else if (CurrentSetting == "WINDOWSIZE") {
    const int Wide = Screen->Width();
    resizeForSettings(Width() + 100 <= Wide ? Width() + 100 : Wide);
  } else {
    return;
  }
  ShowSettingsSummary();
}

void TMainForm::DecreaseSetting()
{
  if (CurrentSetting == "FONT") {
    stepEditorFont(-2);
  } else if (CurrentSetting == "MINBUTTONFONTSIZE") {
    UserDefineMinFontSize->SetValue(UserDefineMinFontSize->Default - 2);
    UserDefineMinFontSize->Save();
  } else if (CurrentSetting == "DWELL") {
    if (DwellTime->Default > 200) {
      DwellTime->SetValue(DwellTime->Default - 50);
      DwellControlActive = true;
      CurrentDwell = DwellTime->Default; // never below the stored time, never below 0
      SetDwell(true, DwellTime->Default);
    } else {
      // Too short to dwell on: click control.
      DwellControlActive = false;
      CurrentDwell = 0;
      DwellTime->SetValue(0);
      ControlType->SetValue(0);
      SetDwell(false, 0);
    }
    ControlType->Save();
    DwellTime->Save();
  } else if (CurrentSetting == "SCANTIME") {
    if (LayoutScanTimer->Interval() > 100)
      LayoutScanTimer->SetInterval(LayoutScanTimer->Interval() - 100);
    AutoScanTime->SetValue(static_cast<int>(LayoutScanTimer->Interval()));
    AutoScanTime->Save();
  } else if (CurrentSetting == "CLICKPAUSE") {
    ClickPause->SetValue(std::max(0, ClickPause->Default - 100));
    ClickPause->Save();
  } else if (CurrentSetting == "VOICE") {
    if (Volume->Default <= 0)
      return;
    Volume->SetValue(Volume->Default - 1);
    ApplyVolume();
  } else if (CurrentSetting == "WINDOWSIZE") {
    const int Wide = Screen->Width();
    resizeForSettings(Width() - 100 > Wide / 2 ? Width() - 100 : Wide / 2);
  } else {
    return;
  }
  ShowSettingsSummary();
}

void TMainForm::stepEditorFont(int By)
{
  TFont F = Editor->Font();
  F.SetSize(std::max(MinEditorFontSize, F.Size() + By));
  Editor->SetFont(F);
  TFont C = ConfigWindow->Font();
  C.SetSize(F.Size());
  ConfigWindow->SetFont(C);
  EditorFontSize->SetValue(F.Size());
  EditorFontSize->Save();
}

void TMainForm::resizeForSettings(int NewWidth)
{
  const int Wide = Screen->Width();
  const int High = Screen->Height();
  SetWidth(NewWidth);
  SetHeight(static_cast<int>(High * (static_cast<double>(Width()) / Wide)));
  LumivoxWidth->Save();
  LumivoxHeight->Save();
  SetLeft(static_cast<int>((Wide - Width()) * 0.5));
  SetTop(static_cast<int>((High - Height()) * 0.5));
}

// ---- The summary ----------------------------------------------------------------------

void TMainForm::ShowSettingsSummary()
{
  const MyTranslation& T = TheTranslation;
  WideString Text;
  auto line = [&Text](const WideString& Line) {
    if (!Text.empty())
      Text += u'\n';
    Text += Line;
  };

  static const char16_t* const VolumeNames[] = {u"Silence", u"Low", u"Medium", u"High",
                                                u"Very high"};
  const int Level = Volume->Default;
  line(T.Get(7, u"Volume: ") +
       (Level >= 0 && Level <= 4 ? T.Get(2 + Level, VolumeNames[Level]) : number(Level)));

  switch (ControlType->Default) {
  case 0:
    line(T.Get(8, u"Control type: Click"));
    break;
  case 1:
    line(T.Get(9, u"Control type: Dwell"));
    line(T.Get(11, u"Dwell time(ms): ") + number(DwellTime->Default));
    break;
  case 2:
    line(T.Get(10, u"Control type: AutoScan"));
    line(T.Get(12, u"Scan interval(ms): ") + number(LayoutScanTimer->Interval()));
    line(T.Get(90, u"Click Pause(ms): ") + number(ClickPause->Default));
    break;
  default:
    break;
  }

  line(T.Get(13, u"Editor Font Size: ") + number(Editor->Font().Size()));
  line(T.Get(91, u"Button Font Size: ") + number(UserDefineMinFontSize->Default));
  line(T.Get(14, u"Window Width: ") + number(LumivoxWidth->Default));
  line(T.Get(15, u"Word suggestion number: ") + number(SuggestionsOnWordButton->Default));

  switch (ReadWhen->Default) {
  case 0:
    line(T.Get(20, u"Read the input after") + u" " + T.Get(16, u" word"));
    break;
  case 1:
    line(T.Get(20, u"Read the input after") + u" " + T.Get(17, u" sentence"));
    break;
  case 2:
    line(T.Get(20, u"Read the input after") + u" " + T.Get(18, u" paragraph"));
    break;
  case 3:
    line(T.Get(19, u"Don't read the input "));
    break;
  default:
    break;
  }

  line(Editor->ReadOnly() ? T.Get(21, u"Disable keyboard input.")
                          : T.Get(22, u"Enable keyboard input."));

  ConfigWindow->Lines()->Clear();
  ConfigWindow->Lines()->SetText(Text);
}

// ---- Dwell and the pointer ------------------------------------------------------------

void TMainForm::SetDwell(bool On, int Ms)
{
  GlobalEyeDwell = On;
  GlobalEyePauseToClick = Ms;
  for (TUCLabelComponent* B : UCLabel) {
    B->EyeDwell = On;
    B->EyePauseToClick = Ms;
  }
  StopLabel->EyeDwell = On;
  StopLabel->EyePauseToClick = Ms;
  RestoreLabel->EyeDwell = On;
  RestoreLabel->EyePauseToClick = Ms;
}

void TMainForm::SetCursorVisible(bool Visible)
{
  // The show counter may stand anywhere; step it until the pointer is as asked.
  if (Visible) {
    while (ShowCursor(true) < 0) {
    }
  } else {
    while (ShowCursor(false) >= 0) {
    }
  }
}

// ---- Gaze dialogs ----------------------------------------------------------------------

bool TMainForm::AskYesNo(const WideString& Question)
{
  return AskWithAnswers(Question, TheTranslation.Get(23, u"Yes"), TheTranslation.Get(24, u"No"));
}

bool TMainForm::AskWithAnswers(const WideString& Question, const WideString& Yes,
                               const WideString& No)
{
  if (!YNform)
    return false;
  YNform->QuestionText = Question;
  for (TUCLabelComponent* L : {YNform->YesLabel, YNform->NoLabel, YNform->Question})
    takeGridFont(*L, UCLabel[0]->Font());
  YNform->YesLabel->SetCaption(Yes);
  YNform->NoLabel->SetCaption(No);
  return YNform->ShowModal() == mrOk;
}

void TMainForm::ShowDwellMessage(const AnsiString& Text)
{
  if (!MessageForm)
    return;
  MessageForm->YesLabel->SetCaption(TheTranslation.Get(23, u"Yes"));
  ShowDwellMessageW(lumivox::ansiToWide(Text));
}

void TMainForm::ShowDwellMessageW(const WideString& Text)
{
  if (!MessageForm)
    return;
  for (TUCLabelComponent* L : {MessageForm->YesLabel, MessageForm->Question})
    takeGridFont(*L, UCLabel[0]->Font());
  MessageForm->MessageText = Text;
  MessageForm->ShowModal();
}

void TMainForm::ShowDwellMessageButton(const WideString& Text, const WideString& ButtonCaption)
{
  if (!MessageForm)
    return;
  MessageForm->YesLabel->SetCaption(ButtonCaption);
  ShowDwellMessageW(Text);
}
