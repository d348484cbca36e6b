// The main window's voice: its set-up from the settings (at each language
// set-up), and the speech area it makes, handed the voice, the settings it
// works on and the window's messages.
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "qw5/Translation.h"
#include "qw5/speech/SpeechArea.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/CopyVoiceLogic.h"
#include "speech/Voice.h"

#include <utility>

namespace {

// The voice logic asks through the window's gaze dialogs while it runs, and
// through whatever was there before once it is done.
class VoiceDialogsOfWindow {
public:
  explicit VoiceDialogsOfWindow(TMainForm& Form)
      : m_old(lumivox::setVoiceDialogs(
            {[](int Number, const WideString& Default) {
               return TheTranslation.Get(Number, Default);
             },
             [&Form](const WideString& Question) { return Form.AskYesNo(Question); },
             [&Form](const WideString& Message) { Form.ShowDwellMessageW(Message); }}))
  {
  }
  ~VoiceDialogsOfWindow() { lumivox::setVoiceDialogs(std::move(m_old)); }
  VoiceDialogsOfWindow(const VoiceDialogsOfWindow&) = delete;
  VoiceDialogsOfWindow& operator=(const VoiceDialogsOfWindow&) = delete;

private:
  lumivox::VoiceDialogs m_old;
};

} // namespace

void TMainForm::SetupVoice()
{
  if (!Voice)
    return;
  VoiceDialogsOfWindow Dialogs(*this);
  // The settings decide the output for every language.
  TLqVoiceLogic Logic(Voice, AskToCopyVoice, ReadUnknown, OutputDevice, ExternalVoiceType,
                      VoiceGender, VoiceTryLoadFromNet);
  Logic.Execute("Da");
}

std::unique_ptr<lumivox::qw5::SpeechArea> TMainForm::makeSpeechArea()
{
  return std::make_unique<lumivox::qw5::SpeechArea>(lumivox::qw5::SpeechContext{
      *Voice, TextEntry.VoiceOn, *Volume, *OutputDevice,
      [](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
      [this](const WideString& Message) { ShowDwellMessageW(Message); },
      [this](const WideString& Message) {
        ShowDwellMessageButton(Message, TheTranslation.Get(94, u"OK"));
      },
      [this] { ApplyVolume(); }, [this] { SetupVoice(); }, [this] { ShowSettingsSummary(); }});
}

void TMainForm::reportSoundDevice()
{
  m_speech->reportSoundDevice();
}

void TMainForm::SpeakTextAlways(const AnsiString& Text)
{
  m_speech->speakTextAlways(Text);
}

void TMainForm::PlayCallOrAlarm(int Kind)
{
  m_speech->playCallOrAlarm(Kind);
}
