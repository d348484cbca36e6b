#include "qw5/LetterPosMap.h"

#include "platform/vcl/Assert.h"
#include "qw5/QwUnitFiles.h"

#include <array>
#include <cstddef>

namespace {

// Clockwise from the top middle: C2, D2, D3, C3, B3, B2.
const Tpositions DealingOrder = {1, 2, 5, 4, 3, 0};

// Dealt in groups of six along the dealing order, capitals first; a
// character in both strings keeps its later key.
constexpr const char* kUpperHome = "GPLC\xC6O"
                                   "FNSDUW"
                                   "BE\xD8VRT"
                                   "AQ\xC5XKM"
                                   "JZYIH:"
                                   ";_?>!\""
                                   "#\xA4%&/("
                                   ")=@\xA3$\\";
constexpr const char* kLowerHome = "gplc\xE6o"
                                   "fnsduw"
                                   "be\xF8vrt"
                                   "aq\xE5xkm"
                                   "jzyih."
                                   ",-?+!<"
                                   "123456"
                                   "7890@\\";

Tletterposmap Home;
bool HomeReady = false;

} // namespace

void InitProbKeyboard()
{
  if (HomeReady)
    return;
  HomeReady = true;
  for (const char* Text : {kUpperHome, kLowerHome})
    for (std::size_t n = 0; Text[n] != '\0'; ++n)
      Home[static_cast<unsigned char>(Text[n])] = DealingOrder[n % 6];
}

const Tletterposmap& HomeKeys()
{
  InitProbKeyboard();
  return Home;
}

void PlaceLettersOnKeys(const AnsiString& Letters, int CurrentKey, Tletterposmap& Result)
{
  InitProbKeyboard();
  FindBestConfiguration(Letters, CurrentKey, Result);
}

int FindBestConfiguration(const AnsiString& Letters, int CurrentKey, Tletterposmap& Result)
{
  LUMIVOX_ASSERT(Letters.size() == 6);
  InitProbKeyboard();
  std::array<int, 256> Score{};
  std::array<int, 6> HomeOf{};
  for (std::size_t i = 0; i < 6; ++i) {
    const auto c = static_cast<unsigned char>(Letters[i]);
    Score[c] = 105 - static_cast<int>(i);
    // A character with no home key lives on key 0.
    HomeOf[i] = Home.try_emplace(c, 0).first->second;
  }

  int Best = 6;
  std::array<int, 6> BestKeys{};
  bool Found = false;
  std::array<int, 6> Keys{};
  std::array<bool, 6> Taken{};
  // Letter 0 outermost, keys counted up: the first of equal totals stays.
  auto search = [&](auto&& self, std::size_t Letter, int Total) -> void {
    if (Letter == 6) {
      if (Total > Best) {
        Best = Total;
        BestKeys = Keys;
        Found = true;
      }
      return;
    }
    for (int Key = 0; Key < 6; ++Key) {
      if (Taken[static_cast<std::size_t>(Key)] || (Letter == 0 && Key == CurrentKey))
        continue;
      Taken[static_cast<std::size_t>(Key)] = true;
      Keys[Letter] = Key;
      const int Gain =
          HomeOf[Letter] == Key ? Score[static_cast<unsigned char>(Letters[Letter])] : 6;
      self(self, Letter + 1, Total + Gain);
      Taken[static_cast<std::size_t>(Key)] = false;
    }
  };
  search(search, 0, 6);

  Result.clear();
  if (Found)
    for (std::size_t i = 0; i < 6; ++i)
      Result[static_cast<unsigned char>(Letters[i])] = BestKeys[i];
  return Best;
}

void LogLetterPositions(const Tletterposmap& Map)
{
  lumivox::LogFile& Log = lumivox::qw5::unitFiles().LetterPosLog;
  if (!Log.isOpen())
    return; // before the program start opened it, or after the end closed it
  AnsiString Line;
  for (int Key = 0; Key < 6; ++Key)
    for (const auto& [Letter, OnKey] : Map)
      if (OnKey == Key) {
        Line += static_cast<char>(Letter);
        Line += ' ';
      }
  Log.lineIfOpen(Line);
}
