/*
 * Tests the eSpeak engine on an output that merely counts samples, and the stream output on a
 * recording driver, so nothing is heard. Here the test is the device: it moves played up to
 * samples to say that all has been heard. A long text is synthesised piece by piece as the output
 * empties, either when speaking() is called or from the message loop. The last test covers putting
 * the system engines into their slots.
 */
#include "speech/EspeakEngine.h"

#include "platform/os/Audio.h"
#include "platform/os/Clock.h"
#include "speech/SAPI5unit.h"
#include "support/Desk.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

// Shared between test and output, because the engine takes ownership of the output and the test
// could not reach it afterwards. played must not pass samples: the difference is unsigned and
// would wrap round.
struct Counted {
  int opens = 0;
  int rate = 0;
  std::size_t samples = 0;
  std::size_t played = 0; // the test plays by moving this on
  int clears = 0;
};

class CountingOutput final : public lumivox::PcmOutput {
public:
  explicit CountingOutput(std::shared_ptr<Counted> C) : m_c(std::move(C)) {}
  bool open(int SampleRate) override
  {
    ++m_c->opens;
    m_c->rate = SampleRate;
    return true;
  }
  void close() override {}
  void write(const std::int16_t*, std::size_t Count) override { m_c->samples += Count; }
  bool playing() override { return pendingSamples() > 0; }
  std::size_t pendingSamples() override { return m_c->samples - m_c->played; }
  void pause() override {}
  void resume() override {}
  // Counts the dropped samples as played, which leaves nothing pending.
  void clear() override
  {
    ++m_c->clears;
    m_c->played = m_c->samples;
  }

private:
  std::shared_ptr<Counted> m_c;
};

} // namespace

TEST(EspeakEngine, SynthesisesSpeechIntoTheOutputAndOffersItsVoices)
{
  auto C = std::make_shared<Counted>();
  auto Engine = lumivox::makeEspeakEngine(std::make_unique<CountingOutput>(C));
  ASSERT_TRUE(Engine->open());
  EXPECT_GT(C->rate, 0);
  ASSERT_TRUE(Engine->speak("<rate absspeed=\"0\"> <pitch absmiddle=\"0\">hello world &amp; "
                            "more </pitch> </rate>",
                            true));
  EXPECT_GT(C->samples, static_cast<std::size_t>(C->rate) / 10); // more than a tenth of a second
  EXPECT_TRUE(Engine->speaking());
  C->played = C->samples;
  EXPECT_FALSE(Engine->speaking());

  const auto Voices = Engine->voices();
  ASSERT_FALSE(Voices.empty());
  EXPECT_TRUE(Engine->selectVoice(Voices.front()));
  EXPECT_EQ(Engine->currentVoice(), Voices.front());
  EXPECT_FALSE(Engine->selectVoice("no such voice"));
  Engine->close();
}

TEST(StreamPcmOutput, APauseHoldsWhatWasNotPlayedAndResumeGivesItBackInOrder)
{
  lumivox::ManualClock Clock;
  lumivox::RecordingAudio Audio(Clock);
  lumivox::AudioDriver* Old = lumivox::setAudioDriver(&Audio);
  {
    // The inner block ends the output's life before the old driver is put back and the recorder
    // goes.
    auto Out = lumivox::makeStreamPcmOutput();
    ASSERT_TRUE(Out->open(1000));
    std::vector<std::int16_t> Speech(1000);
    // At 1000 samples a second each sample lasts 1 ms. The values run from 1 to 1000, so a lost,
    // repeated or misplaced sample would show in the final comparison.
    std::iota(Speech.begin(), Speech.end(), std::int16_t{1});
    Out->write(Speech.data(), 600);
    Clock.advance(300);
    EXPECT_TRUE(Out->playing());
    Out->pause();
    Out->write(Speech.data() + 600, 400); // synthesised while paused
    Clock.advance(2000);
    // 300 samples from before the pause and 400 written during it are waiting, and waiting sound
    // counts as playing.
    EXPECT_TRUE(Out->playing());
    EXPECT_LE(Audio.allSamples().size(), 300u); // nothing more played while paused
    Out->resume();
    // 2000 ms is ample for the 700 samples held back.
    Clock.advance(2000);
    EXPECT_FALSE(Out->playing());
    EXPECT_EQ(Audio.allSamples(), Speech);

    Out->write(Speech.data(), 500);
    Out->clear();
    EXPECT_FALSE(Out->playing());
    Out->close();
  }
  lumivox::setAudioDriver(Old);
}

TEST(EspeakEngine, ALongTextIsSynthesisedAheadOfWhatPlaysNotAllAtOnce)
{
  auto C = std::make_shared<Counted>();
  auto Engine = lumivox::makeEspeakEngine(std::make_unique<CountingOutput>(C));
  ASSERT_TRUE(Engine->open());
  std::string Text;
  for (int i = 0; i < 40; ++i)
    Text += "This is sentence number " + std::to_string(i) + " of a long letter to read. ";
  ASSERT_TRUE(Engine->speak(Text, false));
  const std::size_t First = C->samples;
  EXPECT_GT(First, 0u);
  int Rounds = 0;
  // Asking speaking() is also what makes the engine synthesise the next piece once the output is
  // empty. The limit of 1000 rounds keeps a text that never ends from hanging the test.
  while (Engine->speaking() && Rounds < 1000) {
    C->played = C->samples; // the device played all it had
    ++Rounds;
  }
  EXPECT_FALSE(Engine->speaking());
  EXPECT_GT(Rounds, 3);
  // The first call made less than a quarter of the whole, so the text was not synthesised in one
  // go.
  EXPECT_GT(C->samples, First * 4);

  ASSERT_TRUE(Engine->speak(Text, false));
  Engine->stop();
  EXPECT_FALSE(Engine->speaking()); // the pieces not yet synthesised are dropped too
}

TEST(EspeakEngine, ALongTextGoesOnFromTheMessageLoopWithoutBeingAsked)
{
  lumivox::test::Desk Desk;
  auto C = std::make_shared<Counted>();
  auto Engine = lumivox::makeEspeakEngine(std::make_unique<CountingOutput>(C));
  ASSERT_TRUE(Engine->open());
  std::string Text;
  for (int i = 0; i < 40; ++i)
    Text += "This is sentence number " + std::to_string(i) + " of a long letter to read. ";
  ASSERT_TRUE(Engine->speak(Text, false));
  const std::size_t First = C->samples;
  C->played = C->samples;
  // Nobody calls speaking() here; the desk only runs the message loop for 250 ms, and that has to
  // bring the next piece.
  Desk.advance(250);
  EXPECT_GT(C->samples, First);
  Engine->pause();
  const std::size_t Paused = C->samples;
  // The output is emptied again, so only the pause can hold the next piece back.
  C->played = C->samples;
  Desk.advance(1000);
  EXPECT_EQ(C->samples, Paused); // nothing synthesised while paused
  Engine->close();
}

TEST(EspeakEngine, TheMarkupAroundATextIsNotSpoken)
{
  auto C = std::make_shared<Counted>();
  auto Engine = lumivox::makeEspeakEngine(std::make_unique<CountingOutput>(C));
  ASSERT_TRUE(Engine->open());
  ASSERT_TRUE(Engine->speak("hello", false));
  const std::size_t Plain = C->samples;
  // Both counters are reset together, so nothing is pending when the second text starts.
  C->samples = C->played = 0;
  ASSERT_TRUE(
      Engine->speak("<rate absspeed=\"0\"> <pitch absmiddle=\"0\">hello </pitch> </rate>", true));
  EXPECT_GT(C->samples, Plain / 2);
  // Spoken tags would make the sound many times longer than "hello". The range from half to one
  // and a half times leaves room for small differences in silence and timing.
  EXPECT_LT(C->samples, Plain * 3 / 2);
  Engine->close();
}

TEST(installSystemEngines, TheFirstSlotHasNoEngineUntilTheProgramPutsEspeakNgThere)
{
  lumivox::resetSpeechSlots();
  EXPECT_FALSE(SAPI5Available()); // a voice made in a test starts nothing
  // Clears both factories and keeps the old ones, so that an available engine can only come from
  // the install call.
  const lumivox::SpeechEngineFactory Old5 = lumivox::setSapi5EngineFactory(nullptr);
  const lumivox::SpeechEngineFactory Old4 = lumivox::setSapi4EngineFactory(nullptr);
  lumivox::installSystemEngines();
  EXPECT_TRUE(SAPI5Available());
  const std::vector<AnsiString> Voices = listvoicesSAPI5();
  EXPECT_FALSE(Voices.empty());
  EXPECT_TRUE(setvoiceSAPI5(Voices.front()));
  // Resets the slots first, so that no engine made by this test is left when the old factories
  // return.
  lumivox::resetSpeechSlots();
  lumivox::setSapi5EngineFactory(Old5);
  lumivox::setSapi4EngineFactory(Old4);
}
