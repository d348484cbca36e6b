#pragma once
#include "speech/VoiceBase.h"
#include "speech/WordIndex.h"

#include <functional>
#include <istream>
#include <list>

namespace lumivox {
// How the voice plays its recordings and beeps; tests install recorders and
// get the old ones back. A player returns when the sound has been played.
struct RecordingPlayers {
  std::function<bool(const AnsiString& File)> wave;
  std::function<bool(const AnsiString& File)> speex;
  std::function<void()> beep;
};
RecordingPlayers setRecordingPlayers(RecordingPlayers Players);
} // namespace lumivox

// The one speech output of the main window. It speaks with a recorded voice
// (one sound file per word, character and announcement, found through the
// word index) or hands the text to an outside voice: the clipboard, the first
// engine slot (espeak-ng) or the second (speech-dispatcher).
//
// Everything runs on the GUI thread. Readings pump the message queue between
// words, so Pause, Resume and StopReading from a button act on the running
// reading, and a say from outside while one runs is dropped.
class TVoice : public TVoiceBase {
public:
  explicit TVoice(TComponent* AOwner);
  ~TVoice() override;

  unsigned char DigitizedMode = 0; // 0 none, 1 wave, 2 Speex; set by Load
  bool ExternalVoiceCreated = false;
  Tminidict WordIndex;
  unsigned char SpeakingMark = vsSTOPPED;
  bool StopRequested = false;

  Tvoicestate GetState() override;
  void DoneReading() override;
  // Finds the voice (network volume, CD, then Path), reads its word index and
  // ends with AfterLoad. A word index that cannot be read, or is damaged, is a
  // failed load (LoadFailed with the file name): the voice loaded before stays.
  void Load() override;
  void Pause() override;
  void Resume() override;
  void say(unsigned char c) override;
  void say(const AnsiString& Text, const bool Nested) override;
  bool SAPI5present() override;
  bool SAPI4present() override;
  void StopReading() override;
  bool IsReading() override;
  AnsiString VoiceIsOnCD() override;
  AnsiString VoiceIsOnNet() override;
  bool VoiceIsOnHD() override;
  std::vector<AnsiString> ListVoices() override;
  std::vector<AnsiString> ListVoicesSAPI4() override;
  std::vector<AnsiString> ListVoicesSAPI5() override;
  bool SetVoiceSAPI4(const AnsiString& Name) override;
  bool SetVoiceSAPI5(const AnsiString& Name) override;
  AnsiString CurrentVoiceSAPI4() override;
  AnsiString CurrentVoiceSAPI5() override;
  AnsiString CurrentVoice() override;
  bool SetVoice(const AnsiString& Name) override;
  // The voice of the outside engine in use becomes one of the language (its
  // code, "fi"); false, keeping the voice, where it has none.
  bool SetLanguageVoice(const AnsiString& Code);

  virtual void AfterLoad();
  virtual void LoadFailed(AnsiString& FileName);
  // The reading of words: each word with its id from the parser.
  virtual void say(std::list<AnsiString>& Words, std::list<unsigned>& Ids);

  void spell(AnsiString Word);
  bool say_byindex(long i);
  bool playfile(const AnsiString& FileName);
  // Returns when the outside voice has finished (the clipboard after about a
  // second for the screen reader).
  void sayexternal(const AnsiString& Text);
  void sayexternalasync(const AnsiString& Text);

  // The folder a copied voice goes to and where the voice is looked for on
  // disk: Path as it was before Load put a volume's mount point there.
  const AnsiString& HomePath() const;

  // Reads a word index; false (with the reason) when it is damaged.
  bool load(const AnsiString& Folder, std::istream& In, AnsiString* Error = nullptr);

private:
  void InitExternalVoice();
  AnsiString findOnVolumes(bool Cd);
  int m_readingDepth = 0;  // readings of words running, the nested ones included
  AnsiString m_homePath;   // Path before Load put a volume there
  AnsiString m_volumePath; // the mount point Load put in Path
};

// The voice that prepared its outside voice last; the second slot's end of
// audio reaches it.
extern TVoice* ThisVoice;
