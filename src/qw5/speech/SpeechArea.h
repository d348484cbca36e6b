#pragma once
#include "platform/vcl/Strings.h"
#include "qw5/area/EventOperations.h"

#include <functional>
#include <optional>
#include <utility>

class TIntIniFileItem;
class TTimer;
class TVoice;

namespace lumivox::qw5 {

// What the voice and the sounds work on, handed by the main window.
struct SpeechContext {
  TVoice& Voice;
  // Whether the text is read aloud; the answers and the shout speak anyway.
  bool& VoiceOn;
  TIntIniFileItem& Volume;
  TIntIniFileItem& OutputDevice;
  // What only the main window can do.
  std::function<WideString(int Number, const WideString& Default)> Translate;
  std::function<void(const WideString& Message)> ShowMessage;       // dwelled away
  std::function<void(const WideString& Message)> ShowMessageWithOk; // closed with its OK button
  std::function<void()> ApplyVolume;                                // puts Volume on the device
  std::function<void()> SetupVoice; // the voice settings applied to the voice again
  std::function<void()> ShowSettingsSummary;
};

// The voice and the sounds: shouting a text, the yes and no answers, the
// call and the alarm, switching speech off and on, the choice of the voice
// output, and telling the user once when there is no sound device.
class SpeechArea : public EventOperations {
public:
  explicit SpeechArea(SpeechContext Context) : m_context(std::move(Context)) {}
  ~SpeechArea() override;
  SpeechArea(const SpeechArea&) = delete;
  SpeechArea& operator=(const SpeechArea&) = delete;

  bool perform(Tevent Event, const AnsiString& Parameter, int IntParameter, int Action) override;

  // Says Text whether or not speech is switched on.
  void speakTextAlways(const AnsiString& Text);
  // Kind 0 rings the call three times; any other kind sounds the alarm until
  // the user stops it. Both are loud; Volume is back as it was afterwards.
  void playCallOrAlarm(int Kind);
  // Tells the user, once a run, when no sound can be heard.
  void reportSoundDevice();
  // Puts the volume from before a shout back now, when the shout still plays
  // (the window closes and saves the volume).
  void endShout();

private:
  // An outside voice plays on after say returns: the loud volume stays until
  // it is silent.
  void endShoutWhenSilent();

  SpeechContext m_context;
  bool m_soundDeviceTold = false;
  std::optional<int> m_volumeBeforeShout; // while a shout plays
  TTimer* m_shoutTimer = nullptr;
};

} // namespace lumivox::qw5
