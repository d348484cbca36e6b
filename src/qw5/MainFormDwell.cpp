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
  // A name that matches no branch returns before the summary is rebuilt, and so does a volume that
  // can't step further. Every branch that changes something falls through to the refresh at the
  // end.
  if (CurrentSetting == "FONT") {
    stepEditorFont(+2);
  } else if (CurrentSetting == "MINBUTTONFONTSIZE") {
    UserDefineMinFontSize->SetValue(UserDefineMinFontSize->Default + 2);
    UserDefineMinFontSize->Save();
  } else if (CurrentSetting == "DWELL") {
    // The grid's dwell is the stored time, whatever it was before: stepping
    // up from clicking starts at the stored time, not at 50 ms.
    DwellTime->SetValue(DwellTime->Default + 50);
    // The dwell state lives in three places: this flag, CurrentDwell, and the values SetDwell
    // hands to the controls. They have to change together, or the grid and the program disagree
    // about whether dwell is on.
    DwellControlActive = true;
    CurrentDwell = DwellTime->Default;
    SetDwell(true, DwellTime->Default);
    // Dwell switched on from clicking stays on at the next start.
    if (ControlType->Default == 0)
      ControlType->SetValue(1);
    // Only type 0 was turned into 1 above; a scanning type 2 is stored again as it is.
    ControlType->Save();
    DwellTime->Save();
  } else if (CurrentSetting == "SCANTIME") {
    // The running timer holds the working interval. The setting is copied from it afterwards, so
    // what is saved is what the scan uses.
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
    // The last step is shortened to fit: on a screen 1920 wide, a window of 1850 becomes 1920, not
    // 1950.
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
    // A stored time of MinDwellTime + 50 still steps down to MinDwellTime; the next press takes
    // the other branch.
    if (DwellTime->Default - 50 >= MinDwellTime) {
      DwellTime->SetValue(DwellTime->Default - 50);
      DwellControlActive = true;
      CurrentDwell = DwellTime->Default;
      SetDwell(true, DwellTime->Default);
    } else {
      // No shorter dwell: the step below it is click control, kept only when
      // the user clicks to keep it. The dwell time stays for the way back.
      const ControlMode Before = controlMode();
      // The snapshot must be taken before these lines, because they overwrite what it holds.
      DwellControlActive = false;
      CurrentDwell = 0;
      ControlType->SetValue(0);
      SetDwell(false, 0);
      LayoutScanTimer->SetEnabled(false);
      Bf_Timer->SetEnabled(false);
      // The question is asked with click control already in force, so answering it proves that the
      // user can click. Someone who had no dwell before is not asked. A refusal returns ahead of
      // both Save calls, so the stored settings keep their old values.
      if (Before.DwellActive && !keptWithoutDwell(0)) {
        restoreControlMode(Before);
        ShowSettingsSummary();
        return;
      }
    }
    ControlType->Save();
    DwellTime->Save();
  } else if (CurrentSetting == "SCANTIME") {
    // The test keeps the interval above zero: 150 becomes 50, while 100 or less stays and is
    // merely saved again.
    if (LayoutScanTimer->Interval() > 100)
      LayoutScanTimer->SetInterval(LayoutScanTimer->Interval() - 100);
    AutoScanTime->SetValue(static_cast<int>(LayoutScanTimer->Interval()));
    AutoScanTime->Save();
  } else if (CurrentSetting == "CLICKPAUSE") {
    // A pause of 50 goes to 0, not to -50; pauseScanAfterClick takes 0 as no pause and restarts
    // the scan at once.
    ClickPause->SetValue(std::max(0, ClickPause->Default - 100));
    ClickPause->Save();
  } else if (CurrentSetting == "VOICE") {
    if (Volume->Default <= 0)
      return;
    Volume->SetValue(Volume->Default - 1);
    ApplyVolume();
  } else if (CurrentSetting == "WINDOWSIZE") {
    const int Wide = Screen->Width();
    // Half the screen is the floor: with a screen of 1920, a width of 1050 goes to 960, not 950.
    resizeForSettings(Width() - 100 > Wide / 2 ? Width() - 100 : Wide / 2);
  } else {
    return;
  }
  ShowSettingsSummary();
}

// Keeps the editor and the summary window at one size, so the user sees the effect in the summary
// itself. The limit is applied before the size is copied and saved: 3 stepped by -2 gives 2, and 2
// is what gets stored.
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
  // The height takes the same share of the screen as the width: 960 of 1920 is half, so a screen
  // 1080 high gives 540. Without the cast the integer division would yield 0 for any window
  // narrower than the screen.
  SetHeight(static_cast<int>(High * (static_cast<double>(Width()) / Wide)));
  LumivoxWidth->Save();
  LumivoxHeight->Save();
  // Centring comes after both sizes are set, as it reads them back: 960 by 540 on 1920 by 1080
  // lands at 480, 270.
  SetLeft(static_cast<int>((Wide - Width()) * 0.5));
  SetTop(static_cast<int>((High - Height()) * 0.5));
}

// ---- The summary ----------------------------------------------------------------------

void TMainForm::ShowSettingsSummary()
{
  const MyTranslation& T = TheTranslation;
  WideString Text;
  // The break goes in front of each line but the first, so the text has no empty last line.
  auto line = [&Text](const WideString& Line) {
    if (!Text.empty())
      Text += u'\n';
    Text += Line;
  };

  static const char16_t* const VolumeNames[] = {u"Silence", u"Low", u"Medium", u"High",
                                                u"Very high"};
  const int Level = Volume->Default;
  // Level 2 asks for text 4 with "Medium". A level outside 0 to 4 is shown as a bare number, which
  // also keeps the array index in range.
  line(T.Get(7, u"Volume: ") +
       (Level >= 0 && Level <= 4 ? T.Get(2 + Level, VolumeNames[Level]) : number(Level)));

  // Only the timings that matter to the current control type are listed; an unknown type adds no
  // line.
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

  // DoBackspace lifts the read-only flag while it sends its key, so the grid's backspace works in
  // either state.
  line(Editor->ReadOnly() ? T.Get(21, u"Disable keyboard input.")
                          : T.Get(22, u"Enable keyboard input."));

  ConfigWindow->Lines()->Clear();
  ConfigWindow->Lines()->SetText(Text);
}

// ---- Dwell and the pointer ------------------------------------------------------------

void TMainForm::SetDwell(bool On, int Ms)
{
  // Sets the globals and the controls but neither DwellControlActive nor CurrentDwell, and saves
  // nothing; that is left to the callers.
  GlobalEyeDwell = On;
  GlobalEyePauseToClick = Ms;
  for (TUCLabelComponent* B : UCLabel) {
    B->EyeDwell = On;
    B->EyePauseToClick = Ms;
  }
  // These two labels are set by name because the loop covers only the grid's own buttons.
  StopLabel->EyeDwell = On;
  StopLabel->EyePauseToClick = Ms;
  RestoreLabel->EyeDwell = On;
  RestoreLabel->EyePauseToClick = Ms;
}

void TMainForm::SetCursorVisible(bool Visible)
{
  // The show counter may stand anywhere; step it until the pointer is as asked.
  if (Visible) {
    // ShowCursor returns the new count, and the pointer shows from 0 up. From -3 this takes three
    // calls; hiding from 2 also takes three, ending at -1.
    while (ShowCursor(true) < 0) {
    }
  } else {
    while (ShowCursor(false) >= 0) {
    }
  }
}

// ---- Keeping a change of control type -------------------------------------------------

TMainForm::ControlMode TMainForm::controlMode() const
{
  ControlMode Mode;
  Mode.Type = ControlType->Default;
  Mode.DwellActive = IsDwellActive();
  Mode.Dwell = CurrentDwell;
  // Kept apart from CurrentDwell, since SetDwell can change these without touching it.
  Mode.GlobalOn = GlobalEyeDwell;
  Mode.GlobalMs = GlobalEyePauseToClick;
  Mode.Scanning = LayoutScanTimer->Enabled();
  Mode.BrainFinger = Bf_Timer->Enabled();
  return Mode;
}

// Restores the running state only; nothing is written to the stored settings.
void TMainForm::restoreControlMode(const ControlMode& Mode)
{
  ControlType->SetValue(Mode.Type);
  DwellControlActive = Mode.DwellActive;
  CurrentDwell = Mode.Dwell;
  SetDwell(Mode.GlobalOn, Mode.GlobalMs);
  LayoutScanTimer->SetEnabled(Mode.Scanning);
  Bf_Timer->SetEnabled(Mode.BrainFinger);
}

// Returns true only if the button is pressed in time. A missing form counts as no answer, so the
// caller takes its change back.
bool TMainForm::keptWithoutDwell(int Type)
{
  if (!MessageForm)
    return false;
  // The texts promise 10 seconds while the timer runs on KeepControlTypeMs; change them together.
  const WideString Text =
      Type == 2 ? WideString(u"Scan control is on. Press your switch on the button below "
                             u"within 10 seconds to keep it, or dwell comes back.")
                : WideString(u"Click control is on. Click the button below within 10 seconds "
                             u"to keep it, or dwell comes back.");
  if (!m_keepTimer) {
    m_keepTimer = new TTimer(this);
    m_keepTimer->Name = "KeepControlTypeTimer";
    m_keepTimer->OnTimer = [](TObject* T) {
      // Switched off first, so each start gives a single tick.
      static_cast<TTimer*>(T)->SetEnabled(false);
      if (MessageForm && MessageForm->Visible())
        MessageForm->ModalResult = mrCancel; // no press came: the change goes
    };
  }
  for (TUCLabelComponent* L : {MessageForm->YesLabel, MessageForm->Question})
    takeGridFont(*L, UCLabel[0]->Font());
  // The form is shared with the message functions below, and ShowDwellMessageW sets no caption, so
  // "Keep" must not stay behind.
  const WideString Caption = MessageForm->YesLabel->Caption();
  MessageForm->YesLabel->SetCaption(u"Keep");
  MessageForm->MessageText = Text;
  m_keepTimer->SetEnabled(false);
  m_keepTimer->SetInterval(KeepControlTypeMs);
  m_keepTimer->SetEnabled(true);
  const bool Kept = MessageForm->ShowModal() == mrOk;
  // Stopped after a press too, or a late tick could cancel the next message shown on the same
  // form.
  m_keepTimer->SetEnabled(false);
  MessageForm->YesLabel->SetCaption(Caption);
  return Kept;
}

// ---- Gaze dialogs ----------------------------------------------------------------------

bool TMainForm::AskYesNo(const WideString& Question)
{
  return AskWithAnswers(Question, TheTranslation.Get(23, u"Yes"), TheTranslation.Get(24, u"No"));
}

// Blocks until answered. Anything but mrOk, or a missing form, counts as the No answer.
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
  // Set each time, as ShowDwellMessageButton may have left another caption on the button.
  MessageForm->YesLabel->SetCaption(TheTranslation.Get(23, u"Yes"));
  ShowDwellMessageW(lumivox::ansiToWide(Text));
}

// Shows the message with whatever caption the button has, so a caller that cares sets it first.
// The result is dropped: the dialog only waits to be acknowledged.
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
