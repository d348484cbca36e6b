#include "speech/EspeakEngine.h"

#include "platform/os/Audio.h"
#include "platform/vcl/Application.h"
#include "platform/vcl/Timer.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace lumivox {
namespace {

// The program's audio stream (its gain is the process-wide volume). Pausing
// takes back what the stream has not played yet and gives it again on resume.
class StreamPcmOutput final : public PcmOutput {
public:
  bool open(int SampleRate) override
  {
    if (m_stream)
      return true;
    std::string Error;
    m_stream = audioDriver().open(AudioFormat{SampleRate, 1}, Error);
    return m_stream != nullptr;
  }

  void close() override
  {
    clear();
    m_stream.reset();
  }

  void write(const std::int16_t* Samples, std::size_t Count) override
  {
    if (!m_stream)
      return;
    if (m_paused) {
      m_held.insert(m_held.end(), Samples, Samples + Count);
      return;
    }
    m_queued.insert(m_queued.end(), Samples, Samples + Count);
    m_stream->write(Samples, Count);
  }

  bool playing() override
  {
    if (!m_stream)
      return false;
    return m_paused ? !m_held.empty() : m_stream->pendingFrames() > 0;
  }

  std::size_t pendingSamples() override
  {
    if (!m_stream)
      return 0;
    return m_paused ? m_held.size() : m_stream->pendingFrames();
  }

  void pause() override
  {
    if (!m_stream || m_paused)
      return;
    m_paused = true;
    const std::size_t Pending = std::min(m_stream->pendingFrames(), m_queued.size());
    m_stream->clear();
    m_held.assign(m_queued.end() - static_cast<std::ptrdiff_t>(Pending), m_queued.end());
    m_queued.clear();
  }

  void resume() override
  {
    if (!m_stream || !m_paused)
      return;
    m_paused = false;
    std::vector<std::int16_t> Held;
    Held.swap(m_held);
    if (!Held.empty())
      write(Held.data(), Held.size());
  }

  void clear() override
  {
    if (m_stream)
      m_stream->clear();
    m_queued.clear();
    m_held.clear();
  }

private:
  std::unique_ptr<AudioStream> m_stream;
  bool m_paused = false;
  std::vector<std::int16_t> m_queued; // written since the last clear or pause
  std::vector<std::int16_t> m_held;   // taken back by a pause
};

struct VoiceEntry {
  std::string listed; // the name the slot shows
  std::string name;   // espeak-ng's own
};

// espeak-ng is one library-wide synthesiser: it is set up once per process and
// its callback finds the engine that is speaking through the user data.
class EspeakEngine final : public SpeechEngine {
public:
  explicit EspeakEngine(std::unique_ptr<PcmOutput> Output) : m_output(std::move(Output)) {}
  ~EspeakEngine() override { close(); }

  bool open() override
  {
    if (m_open)
      return true;
    static const int SampleRate = [] {
      const int Rate =
          espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, espeakINITIALIZE_DONT_EXIT);
      if (Rate > 0)
        espeak_SetSynthCallback(&EspeakEngine::synthCallback);
      return Rate;
    }();
    if (SampleRate <= 0 || !m_output || !m_output->open(SampleRate))
      return false;
    m_rate = SampleRate;
    m_open = true;
    return true;
  }

  void close() override
  {
    if (!m_open)
      return;
    m_timer.reset();
    m_pieces.clear();
    m_next = 0;
    m_output->clear();
    m_output->close();
    m_open = false;
  }

  bool speak(const std::string& Utf8, bool Markup) override
  {
    if (!m_open)
      return false;
    m_output->clear();
    m_output->resume();
    m_paused = false;
    m_flags = espeakCHARS_UTF8 | (Markup ? espeakSSML : 0u);
    m_pieces = splitIntoPieces(Utf8);
    m_next = 0;
    m_failed = false;
    synthesiseAhead();
    if (m_next < m_pieces.size())
      keepSynthesising();
    return !m_failed;
  }

  bool speaking() override
  {
    if (!m_open)
      return false;
    synthesiseAhead();
    return m_output->playing() || m_next < m_pieces.size();
  }

  void stop() override
  {
    m_pieces.clear();
    m_next = 0;
    if (m_open)
      m_output->clear();
  }

  void pause() override
  {
    if (m_open)
      m_output->pause();
    m_paused = true;
  }

  void resume() override
  {
    if (m_open)
      m_output->resume();
    m_paused = false;
  }

  std::vector<std::string> voices() override
  {
    std::vector<std::string> Names;
    for (const VoiceEntry& V : entries())
      Names.push_back(V.listed);
    return Names;
  }

  bool selectVoice(const std::string& Name) override
  {
    for (const VoiceEntry& V : entries())
      if (V.listed == Name)
        return espeak_SetVoiceByName(V.name.c_str()) == EE_OK;
    return false;
  }

  bool selectLanguage(const std::string& Code) override
  {
    espeak_VOICE Wanted{};
    Wanted.languages = Code.c_str();
    if (Code.empty() || espeak_SetVoiceByProperties(&Wanted) != EE_OK)
      return false;
    // espeak-ng settles for a voice of another language when it has none of
    // this one: only a voice that names the language counts.
    const espeak_VOICE* Current = espeak_GetCurrentVoice();
    for (const char* L = Current ? Current->languages : nullptr; L && *L; L += std::strlen(L) + 1) {
      ++L; // the priority byte
      const std::string Name = L;
      if (Name == Code || Name.rfind(Code + "-", 0) == 0)
        return true;
    }
    return false;
  }

  std::string currentVoice() override
  {
    const espeak_VOICE* Current = espeak_GetCurrentVoice();
    if (!Current || !Current->name)
      return {};
    for (const VoiceEntry& V : entries())
      if (V.name == Current->name)
        return V.listed;
    return Current->name;
  }

  void pollPause() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

  // Text is synthesised a few pieces ahead of what plays: a long text never
  // holds the GUI thread for longer than a piece takes.
  static constexpr int kAheadMs = 3000;
  static constexpr std::size_t kPieceChars = 300;

  // Pieces end after a sentence end or a line break followed by a blank (the
  // speech markup holds neither inside its tags); each is about kPieceChars
  // long, the last one takes the rest.
  static std::vector<std::string> splitIntoPieces(const std::string& Text)
  {
    std::vector<std::string> Pieces;
    std::size_t Start = 0;
    for (std::size_t i = 0; i + 1 < Text.size(); ++i) {
      const char C = Text[i];
      const bool End = C == '.' || C == '!' || C == '?' || C == '\n';
      const char After = Text[i + 1];
      if (End && (After == ' ' || After == '\n' || After == '\r') && i + 1 - Start >= kPieceChars) {
        Pieces.push_back(Text.substr(Start, i + 1 - Start));
        Start = i + 1;
      }
    }
    Pieces.push_back(Text.substr(Start));
    return Pieces;
  }

private:
  static int synthCallback(short* Wave, int Count, espeak_EVENT* Events)
  {
    auto* Self = Events ? static_cast<EspeakEngine*>(Events->user_data) : nullptr;
    if (!Self)
      return 1;
    if (Wave && Count > 0) {
      Self->m_output->write(Wave, static_cast<std::size_t>(Count));
    }
    return 0;
  }

  static const std::vector<VoiceEntry>& entries()
  {
    static const std::vector<VoiceEntry> List = [] {
      std::vector<VoiceEntry> Out;
      const espeak_VOICE** Voices = espeak_ListVoices(nullptr);
      for (int i = 0; Voices && Voices[i]; ++i) {
        const espeak_VOICE* V = Voices[i];
        if (!V->name)
          continue;
        std::string Listed = V->name;
        if (V->gender == 1)
          Listed += " (male)";
        else if (V->gender == 2)
          Listed += " (female)";
        Out.push_back({Listed, V->name});
      }
      return Out;
    }();
    return List;
  }

  void synthesiseAhead()
  {
    while (!m_paused && m_next < m_pieces.size() &&
           m_output->pendingSamples() < static_cast<std::size_t>(m_rate) * kAheadMs / 1000) {
      const std::string& Piece = m_pieces[m_next++];
      if (espeak_Synth(Piece.c_str(), Piece.size() + 1, 0, POS_CHARACTER, 0, m_flags, nullptr,
                       this) != EE_OK)
        m_failed = true;
    }
    if (m_next >= m_pieces.size() && m_timer)
      m_timer->SetEnabled(false);
  }

  // A text longer than the stream holds ahead goes on from the message loop.
  void keepSynthesising()
  {
    if (!Application)
      return;
    if (!m_timer) {
      m_timer = std::make_unique<TTimer>(nullptr);
      m_timer->SetInterval(200);
      m_timer->OnTimer = [this](TObject*) { synthesiseAhead(); };
    }
    m_timer->SetEnabled(true);
  }

  std::unique_ptr<PcmOutput> m_output;
  bool m_open = false;
  bool m_paused = false;
  bool m_failed = false;
  int m_rate = 0;
  unsigned m_flags = 0;
  std::vector<std::string> m_pieces;
  std::size_t m_next = 0;
  std::unique_ptr<TTimer> m_timer;
};

} // namespace

std::unique_ptr<PcmOutput> makeStreamPcmOutput()
{
  return std::make_unique<StreamPcmOutput>();
}

std::unique_ptr<SpeechEngine> makeEspeakEngine(std::unique_ptr<PcmOutput> Output)
{
  return std::make_unique<EspeakEngine>(std::move(Output));
}

std::unique_ptr<SpeechEngine> makeEspeakEngine()
{
  return makeEspeakEngine(makeStreamPcmOutput());
}

} // namespace lumivox
