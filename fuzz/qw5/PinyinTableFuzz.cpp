#include "../readers/FuzzFile.h"
#include "platform/vcl/TntClasses.h"
#include "qw5/textentry/ChineseInput.h"

#include <filesystem>

// The pinyin frequency table ("locale//frequency.txt"): read as a text list,
// then the table built and asked as the Chinese keys ask it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static const bool Ready = [] {
    const bool In = workInFuzzFolder();
    std::filesystem::create_directories(fuzzFolder() / "locale");
    return In;
  }();
  (void)Ready;
  fuzzFile("locale/frequency.txt", Data, Size);
  static Tstates States;
  static const int StateId = 0;
  static const bool English = false;
  lumivox::qw5::ChineseInput Input(States, StateId, English);
  if (!Input.LoadPinyinTable())
    return 0;
  for (const WideString Typed :
       {WideString(u"z"), WideString(u"zh"), WideString(u"a"), WideString(u"")}) {
    Input.PinyinTyped = Typed;
    Input.IsCompletePinyin();
    Input.CollectPinyinNextLetters();
    Input.GroupPinyinCharacters();
    Input.PredictChineseCharacters();
  }
  return 0;
}
