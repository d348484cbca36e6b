#include "qw5/QwUnitFiles.h"

#include "platform/os/Files.h"

namespace lumivox::qw5 {

namespace {
// Files appended to in every run: past these they start again, with one
// previous file kept beside them.
constexpr std::uintmax_t TrainingLimit = 16u << 20;
constexpr std::uintmax_t MoreStatsLimit = 4u << 20;
} // namespace

void UnitFiles::openAtStart()
{
  closeAll();
  rotateIfLarger("training_english_GB.txt", TrainingLimit);
  Training.open("training_english_GB.txt", std::ios::out | std::ios::app);
  PredictorLog.open();
  ProbKeyLog.open();
  // The statistics mail takes the previous file with this one: one it has
  // not taken yet is never replaced.
  rotateIfLarger("_morestats.txt", MoreStatsLimit, true);
  MoreStats.open("_morestats.txt", std::ios::out | std::ios::app);
  Script.open("script.txt", std::ios::in | std::ios::binary);
  LetterPosLog.open();
}

void UnitFiles::closeAll()
{
  NaviLogFile.close();
  for (std::ofstream& F : Numbered) {
    F.close();
    F.clear();
  }
  SummaryLog.close();
  SummaryLog.clear();
  MainLog.close();
  MainLog.clear();
  LetterPosLog.close();
  Script.close();
  Script.clear();
  MoreStats.close();
  MoreStats.clear();
  ProbKeyLog.close();
  PredictorLog.close();
  Training.close();
  Training.clear();
}

UnitFiles& unitFiles()
{
  static UnitFiles Files;
  return Files;
}

} // namespace lumivox::qw5

void NaviLog(const AnsiString& Text)
{
  lumivox::qw5::unitFiles().NaviLogFile.line(Text);
}
