#include "qw5/speech/SpeechArea.h"

#include "controls/IntIniFileItem.h"
#include "platform/os/Audio.h"
#include "platform/os/CodePage.h"
#include "platform/os/Sound.h"
#include "platform/vcl/Timer.h"
#include "speech/Voice.h"

#include <string>

namespace lumivox::qw5 {

namespace {

// Puts Volume back to the value it had, in memory and on the device, however
// the sound in between ends.
class VolumeRestore {
public:
  explicit VolumeRestore(const SpeechContext& Context)
      : m_context(Context), m_value(Context.Volume.Default)
  {
  }
  ~VolumeRestore()
  {
    m_context.Volume.SetValue(m_value);
    m_context.ApplyVolume();
  }
  VolumeRestore(const VolumeRestore&) = delete;
  VolumeRestore& operator=(const VolumeRestore&) = delete;

private:
  const SpeechContext& m_context;
  int m_value;
};

// How often a playing shout is asked whether it has finished.
constexpr int kShoutPollMs = 50;

} // namespace

SpeechArea::~SpeechArea()
{
  delete m_shoutTimer;
}

void SpeechArea::endShout()
{
  if (m_shoutTimer)
    m_shoutTimer->SetEnabled(false);
  if (!m_volumeBeforeShout)
    return;
  const int Before = *m_volumeBeforeShout;
  m_volumeBeforeShout.reset();
  // A volume the user chose meanwhile is theirs to keep.
  if (m_context.Volume.Default != 4)
    return;
  m_context.Volume.SetValue(Before);
  m_context.ApplyVolume();
}

void SpeechArea::endShoutWhenSilent()
{
  if (!m_context.Voice.IsReading()) {
    endShout();
    return;
  }
  if (!m_shoutTimer) {
    m_shoutTimer = new TTimer(nullptr);
    m_shoutTimer->SetEnabled(false);
    m_shoutTimer->SetInterval(kShoutPollMs);
    m_shoutTimer->OnTimer = [this](TObject*) {
      if (!m_context.Voice.IsReading())
        endShout();
    };
  }
  m_shoutTimer->SetEnabled(true);
}

void SpeechArea::reportSoundDevice()
{
  // Silence with nothing on screen would leave the user thinking they were
  // heard: said once a run, as a message they can dwell away.
  // A stream already open (the voice's) shows the device works; some
  // drivers give only one stream at a time, so none is opened beside it.
  if (m_soundDeviceTold || openAudioStreams() > 0)
    return;
  std::string Error;
  if (audioDriver().open(AudioFormat{22050, 1}, Error))
    return;
  m_soundDeviceTold = true;
  WideString Message = u"Speech has no sound device: the sound output could not be opened";
  if (!Error.empty())
    Message += u" (" + fromUtf8(Error) + u")";
  Message += u". Lumivox runs on, silent, until it is started again with a sound device.";
  m_context.ShowMessageWithOk(Message);
}

void SpeechArea::speakTextAlways(const AnsiString& Text)
{
  m_context.Voice.say(Text, false);
}

void SpeechArea::playCallOrAlarm(int Kind)
{
  VolumeRestore Restore(m_context);
  if (Kind == 0) {
    m_context.Volume.SetValue(3);
    m_context.ApplyVolume();
    for (int Ring = 0; Ring < 3; ++Ring)
      PlaySoundA("call.wav", nullptr, SND_SYNC);
    return;
  }
  m_context.Volume.SetValue(4);
  m_context.ApplyVolume();
  PlaySoundA("alarm.wav", nullptr, SND_ASYNC | SND_LOOP);
  m_context.ShowMessage(m_context.Translate(60, u"Stop the alarm!"));
  PlaySoundA(nullptr, nullptr, SND_ASYNC);
}

bool SpeechArea::perform(Tevent Event, const AnsiString& Parameter, int IntParameter,
                         int /*Action*/)
{
  switch (Event) {
  case eSHOUTTHIS: {
    // A shout over a shout still playing goes back to the volume before both.
    if (!m_volumeBeforeShout)
      m_volumeBeforeShout = m_context.Volume.Default;
    m_context.Volume.SetValue(4);
    m_context.ApplyVolume();
    try {
      speakTextAlways(Parameter);
    } catch (...) {
      endShout();
      throw;
    }
    // The recorded voice has spoken when say returns; an outside voice has
    // only begun, and its samples take the volume as they play.
    endShoutWhenSilent();
    return true;
  }
  case eTOGGLEVOICEONOFF:
    m_context.VoiceOn = !m_context.VoiceOn;
    return true;
  case ePLAYSOUND:
    playCallOrAlarm(IntParameter);
    return true;
  case eSAYYES:
  case eSAYNO:
    speakTextAlways(Parameter);
    return true;
  case eOUTPUTDEVICE:
    m_context.OutputDevice.SetValue(IntParameter < 0 || IntParameter > 2 ? 0 : IntParameter);
    m_context.OutputDevice.Save();
    m_context.SetupVoice();
    m_context.ShowSettingsSummary();
    return true;
  default:
    return askNotImplemented();
  }
}

} // namespace lumivox::qw5
