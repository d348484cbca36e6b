// The main window's voice: its set-up from the settings, and the speech and
// sound events (shouting a text, the yes and no answers, the call and the
// alarm, the choice of the voice output).
#include "qw5/QwUnit.h"

#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "platform/os/Audio.h"
#include "platform/os/CodePage.h"
#include "platform/os/Sound.h"
#include "qw5/EventTable.h"
#include "qw5/TextEntryValues.h"
#include "qw5/Translation.h"
#include "speech/CopyVoiceLogic.h"
#include "speech/Voice.h"

#include <utility>

void TMainForm::reportSoundDevice()
{
  // Silence with nothing on screen would leave the user thinking they were
  // heard: said once a run, as a message they can dwell away.
  // A stream already open (the voice's) shows the device works; some
  // drivers give only one stream at a time, so none is opened beside it.
  if (SoundDeviceTold || lumivox::openAudioStreams() > 0)
    return;
  std::string Error;
  if (lumivox::audioDriver().open(lumivox::AudioFormat{22050, 1}, Error))
    return;
  SoundDeviceTold = true;
  WideString Message = u"Speech has no sound device: the sound output could not be opened";
  if (!Error.empty())
    Message += u" (" + lumivox::fromUtf8(Error) + u")";
  Message += u". Lumivox runs on, silent, until it is started again with a sound device.";
  ShowDwellMessageButton(Message, TheTranslation.Get(94, u"OK"));
}

namespace {

// Puts Volume back to the value it had, in memory and on the device, however
// the sound in between ends.
class VolumeRestore {
public:
  explicit VolumeRestore(TMainForm& Form) : m_form(Form), m_value(Form.Volume->Default) {}
  ~VolumeRestore()
  {
    m_form.Volume->SetValue(m_value);
    m_form.ApplyVolume();
  }
  VolumeRestore(const VolumeRestore&) = delete;
  VolumeRestore& operator=(const VolumeRestore&) = delete;

private:
  TMainForm& m_form;
  int m_value;
};

// The voice logic asks through the window's gaze dialogs while it runs, and
// through whatever was there before once it is done.
class VoiceDialogsOfWindow {
public:
  explicit VoiceDialogsOfWindow(TMainForm& Form)
      : m_old(lumivox::setVoiceDialogs(
            {[](int Number, const WideString& Default) { return TheTranslation.Get(Number, Default); },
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

void TMainForm::SpeakTextAlways(const AnsiString& Text)
{
  if (Voice)
    Voice->say(Text, false);
}

void TMainForm::PlayCallOrAlarm(int Kind)
{
  VolumeRestore Restore(*this);
  if (Kind == 0) {
    Volume->SetValue(3);
    ApplyVolume();
    for (int Ring = 0; Ring < 3; ++Ring)
      PlaySoundA("call.wav", nullptr, SND_SYNC);
    return;
  }
  Volume->SetValue(4);
  ApplyVolume();
  PlaySoundA("alarm.wav", nullptr, SND_ASYNC | SND_LOOP);
  ShowDwellMessageW(TheTranslation.Get(60, u"Stop the alarm!"));
  PlaySoundA(nullptr, nullptr, SND_ASYNC);
}

bool TMainForm::performSpeechEvent(Tevent Event, const AnsiString& Parameter, int IntParameter,
                                   int /*Action*/)
{
  switch (Event) {
  case eSHOUTTHIS: {
    VolumeRestore Restore(*this);
    Volume->SetValue(4);
    ApplyVolume();
    SpeakTextAlways(Parameter);
    return true;
  }
  case eTOGGLEVOICEONOFF:
    VoiceOn = !VoiceOn;
    return true;
  case ePLAYSOUND:
    PlayCallOrAlarm(IntParameter);
    return true;
  case eSAYYES:
  case eSAYNO:
    SpeakTextAlways(Parameter);
    return true;
  case eOUTPUTDEVICE:
    OutputDevice->SetValue(IntParameter < 0 || IntParameter > 2 ? 0 : IntParameter);
    OutputDevice->Save();
    SetupVoice();
    ShowSettingsSummary();
    return true;
  default:
    return lumivox::qw5::askNotImplemented();
  }
}
