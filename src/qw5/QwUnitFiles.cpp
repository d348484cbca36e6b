#include "qw5/QwUnitFiles.h"

namespace lumivox::qw5 {

void UnitFiles::openAtStart()
{
  closeAll();
  Training.open("training_english_GB.txt", std::ios::out | std::ios::app);
  PredictorLog.open();
  ProbKeyLog.open();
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
