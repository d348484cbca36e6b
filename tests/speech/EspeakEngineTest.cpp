#include "speech/EspeakEngine.h"

#include "platform/os/Audio.h"
#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <memory>
#include <numeric>
#include <vector>

namespace {

struct Counted {
  int opens = 0;
  int rate = 0;
  std::size_t samples = 0;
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
  bool playing() override { return false; }
  void pause() override {}
  void resume() override {}
  void clear() override { ++m_c->clears; }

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
  EXPECT_GT(C->samples, static_cast<std::size_t>(C->rate) / 10);  // more than a tenth of a second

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
    auto Out = lumivox::makeStreamPcmOutput();
    ASSERT_TRUE(Out->open(1000));
    std::vector<std::int16_t> Speech(1000);
    std::iota(Speech.begin(), Speech.end(), std::int16_t{1});
    Out->write(Speech.data(), 600);
    Clock.advance(300);
    EXPECT_TRUE(Out->playing());
    Out->pause();
    Out->write(Speech.data() + 600, 400);  // synthesised while paused
    Clock.advance(2000);
    EXPECT_TRUE(Out->playing());
    EXPECT_LE(Audio.allSamples().size(), 300u);  // nothing more played while paused
    Out->resume();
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
