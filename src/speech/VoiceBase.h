#pragma once
#include "platform/vcl/Component.h"

#include <cstdint>
#include <functional>
#include <vector>

// The speech settings and states; one byte each, numbered from 0 in this
// order (the main window's voice settings store the numbers).
enum Tsay : std::uint8_t { sayAllDigitized, sayAllExternal, sayUnknownExternal };
enum Tsayunknown : std::uint8_t { sayIspell, saySpell, sayBeep, sayPause };
enum Tspeechoutput : std::uint8_t { soCLIPBOARD, soSAPI5, soSAPI4 };
enum Tvoicegender : std::uint8_t { vgMALE, vgFEMALE };
enum Tvoicestate : std::uint8_t { vsSTOPPED, vsPAUSED, vsSPEAKING };

// The speech output component: the settings it publishes and the operations
// every part of the program speaks through. TVoice is its one implementation.
class TVoiceBase : public TComponent {
public:
  explicit TVoiceBase(TComponent* AOwner) : TComponent(AOwner) {}

  // ---- Settings -------------------------------------------------------------
  TNotifyEvent OnAfterLoad;      // at the end of every Load
  TLoadFailedEvent OnLoadFailed; // the word index could not be read
  // Folder that holds the voice folder; Load replaces it with the mount point
  // of a CD or network volume that holds the voice.
  AnsiString Path;
  AnsiString IndexFile;
  bool TryLoadFromCD = false;
  bool TryLoadFromNet = false;
  Tsay Output = sayAllDigitized;
  Tsayunknown SayUnknown = sayIspell;
  AnsiString Decimalpointname; // the word for the decimal point of a number
  Tspeechoutput ExternalVoiceIF = soCLIPBOARD;
  Tvoicegender VoiceGender = vgMALE;
  AnsiString LangCode; // "no": Norwegian number words; anything else Danish

  // ---- State ----------------------------------------------------------------
  bool DigitizedIsLoaded() const { return FDigitizedIsLoaded; }
  bool DigitizedVoiceFound() const { return FDigitizedVoiceFound; }
  const AnsiString& CurrentlySaying() const { return FCurrentlySaying; }
  bool Reading() { return IsReading(); }
  Tvoicestate State() { return GetState(); }

  // ---- Operations -----------------------------------------------------------
  virtual Tvoicestate GetState() = 0;
  virtual void DoneReading() = 0;
  virtual void Load() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
  virtual void say(unsigned char c) = 0;
  virtual void say(const AnsiString& Text, const bool Nested) = 0;
  virtual bool SAPI5present() = 0;
  virtual bool SAPI4present() = 0;
  virtual void StopReading() = 0;
  virtual bool IsReading() = 0;
  // The mount point of the first CD / network volume that holds a voice, or
  // empty.
  virtual AnsiString VoiceIsOnCD() = 0;
  virtual AnsiString VoiceIsOnNet() = 0;
  virtual bool VoiceIsOnHD() = 0;
  virtual std::vector<AnsiString> ListVoices() = 0;
  virtual std::vector<AnsiString> ListVoicesSAPI4() = 0;
  virtual std::vector<AnsiString> ListVoicesSAPI5() = 0;
  virtual bool SetVoiceSAPI4(const AnsiString& Name) = 0;
  virtual bool SetVoiceSAPI5(const AnsiString& Name) = 0;
  virtual AnsiString CurrentVoiceSAPI4() = 0;
  virtual AnsiString CurrentVoiceSAPI5() = 0;
  virtual AnsiString CurrentVoice() = 0;
  virtual bool SetVoice(const AnsiString& Name) = 0;

protected:
  bool FDigitizedIsLoaded = false;
  bool FDigitizedVoiceFound = false;
  AnsiString FCurrentlySaying;
};
