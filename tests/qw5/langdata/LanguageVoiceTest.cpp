// The voice a layout is read in: espeak-ng's voice of the layout's language.
#include "qw5/GridTestSupport.h"
#include "qw5/PressTestSupport.h"
#include "speech/SAPI5unit.h"
#include "speech/SpeechEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using lumivox::test::Desk;
using lumivox::test::ProgramFolders;

namespace {

// An engine that has a voice of every language but "xx", and says which it
// was asked for.
struct Asked {
  // Codes in the order they were asked for, including a refused one.
  std::vector<std::string> languages;
};

// Answers every call without making a sound. The record is shared with the test, which can read it
// while the engine belongs to the speech code.
class LanguageEngine final : public lumivox::SpeechEngine {
public:
  explicit LanguageEngine(std::shared_ptr<Asked> A) : m_asked(std::move(A)) {}
  bool open() override { return true; }
  void close() override {}
  bool speak(const std::string&, bool) override { return true; }
  bool speaking() override { return false; }
  void stop() override {}
  void pause() override {}
  void resume() override {}
  std::vector<std::string> voices() override { return {"default"}; }
  bool selectVoice(const std::string&) override { return true; }
  bool selectLanguage(const std::string& Code) override
  {
    // Noted before the answer is known. A refusal leaves m_current alone, so the voice in use
    // stays, as the interface's real engine is expected to do in the last test.
    m_asked->languages.push_back(Code);
    if (Code == "xx")
      return false;
    m_current = "voice of " + Code;
    return true;
  }
  std::string currentVoice() override { return m_current; }

private:
  std::shared_ptr<Asked> m_asked;
  std::string m_current = "default";
};

} // namespace

TEST(LanguageVoice, ALayoutIsReadInTheVoiceOfItsLanguage)
{
  struct Row {
    Tlayoutlanguage Language;
    const char* Voice;
  };
  // Codes are those handed to the engine: Chinese is asked for as "cmn", and the Spain layout is
  // read in the English voice.
  const Row Rows[] = {{Finnish, "fi"}, {Japanese, "ja"}, {Chinese, "cmn"},
                      {Danish, "da"},  {German, "de"},   {Spain, "en"}};
  for (const Row& r : Rows) {
    SCOPED_TRACE(r.Voice);
    // A new record for each row, so comparing the whole list later proves that the start asked for
    // exactly one language.
    auto A = std::make_shared<Asked>();
    // Empties the slots before the factory is exchanged, so that no engine made earlier answers in
    // place of the new one.
    lumivox::resetSpeechSlots();
    const lumivox::SpeechEngineFactory Old =
        lumivox::setSapi5EngineFactory([A] { return std::make_unique<LanguageEngine>(A); });
    {
      // The inner block ends the desk and the folders before the old factory is put back.
      ProgramFolders Folders;
      // Empty folders will do, because only the voice is examined here and no suggested words.
      for (const char* F : {"finnish", "german"})
        std::filesystem::create_directories(Folders.work() / F);
      const auto Frequency =
          std::filesystem::path(LUMIVOX_BINARY_DIR) / "data" / "locale" / "frequency.txt";
      std::filesystem::create_directories(Folders.work() / "locale");
      std::filesystem::copy(Frequency, Folders.work() / "locale" / "frequency.txt");
      Folders.writeProgramFile("Qw5.ini",
                               "[General]\r\nAskForStat=0\r\n[Path]\r\nDefaultLayout=own.qwl\r\n"
                               "[Voice]\r\nOutputDevice=1\r\nExternalVoiceType=1\r\n");
      Tprogram p;
      p.Language = r.Language;
      p.States[0] = lumivox::test::plainState();
      p.Layouts[0] = wsEDITOR;
      p.SaveProgram(u"own.qwl");
      Desk desk;
      lumivox::qw5::unitFiles().openAtStart();
      desk.app().CreateForm(MainForm);
      desk.app().CreateForm(YNform);
      desk.app().CreateForm(MessageForm);
      MainForm->Startup();
      desk.round();
      EXPECT_EQ(A->languages, std::vector<std::string>{r.Voice});
      EXPECT_EQ(currentvoiceSAPI5(), AnsiString("voice of ") + r.Voice);
      lumivox::qw5::unitFiles().closeAll();
    }
    // Both steps are needed for the tests that follow: the factory decides what is made next, and
    // the reset drops the LanguageEngine already in use.
    lumivox::setSapi5EngineFactory(Old);
    lumivox::resetSpeechSlots();
  }
}

TEST(LanguageVoice, EspeakNgHasAVoiceOfEachLayoutLanguageAndKeepsItsVoiceForAnUnknownOne)
{
  lumivox::resetSpeechSlots();
  // Works with the real engines, so the result depends on the espeak-ng voices present on the
  // machine.
  lumivox::installSystemEngines();
  struct Row {
    const char* Code;
    const char* Name; // the start of espeak-ng's name of the voice
  };
  // Only the beginning of a name is compared, since espeak-ng may add a variant in brackets, as in
  // "English (Great Britain)".
  for (const Row& r : {Row{"fi", "Finnish"}, Row{"ja", "Japanese"}, Row{"cmn", "Chinese"},
                       Row{"da", "Danish"}, Row{"sv", "Swedish"}, Row{"nb", "Norwegian"},
                       Row{"de", "German"}, Row{"it", "Italian"}, Row{"en", "English"}}) {
    SCOPED_TRACE(r.Code);
    ASSERT_TRUE(setlanguageSAPI5(r.Code));
    EXPECT_EQ(currentvoiceSAPI5().rfind(r.Name, 0), 0u) << currentvoiceSAPI5();
  }
  // The loop ended on English. Choosing Finnish first gives the refusal a different voice to
  // preserve, and speaking afterwards shows that the engine still works.
  ASSERT_TRUE(setlanguageSAPI5("fi"));
  EXPECT_FALSE(setlanguageSAPI5("tlh")) << "no Klingon voice";
  EXPECT_EQ(currentvoiceSAPI5().rfind("Finnish", 0), 0u) << "the voice in use stays";
  EXPECT_TRUE(SpeakSAPI5("Hyvää huomenta"));
  lumivox::resetSpeechSlots();
}
