#include "qw5/QwUnitFiles.h"

namespace lumivox::qw5 {

void UnitFiles::openAtStart()
{
  closeAll();
  Training.open("training_english_GB.txt", std::ios::out | std::ios::app);
  PredictorLog.open("Predictorlog.txt", std::ios::out | std::ios::trunc);
  ProbKeyLog.open("probkeylog.txt", std::ios::out | std::ios::trunc);
  MoreStats.open("_morestats.txt", std::ios::out | std::ios::app);
  Script.open("script.txt", std::ios::in | std::ios::binary);
  LetterPosLog.open("Letterposlog.txt", std::ios::out | std::ios::trunc);
}

void UnitFiles::closeAll()
{
  NaviLogFile.close();
  NaviLogFile.clear();
  for (std::ofstream& F : Numbered) {
    F.close();
    F.clear();
  }
  SummaryLog.close();
  SummaryLog.clear();
  MainLog.close();
  MainLog.clear();
  LetterPosLog.close();
  LetterPosLog.clear();
  Script.close();
  Script.clear();
  MoreStats.close();
  MoreStats.clear();
  ProbKeyLog.close();
  ProbKeyLog.clear();
  PredictorLog.close();
  PredictorLog.clear();
  Training.close();
  Training.clear();
}

UnitFiles& unitFiles()
{
  static UnitFiles Files;
  return Files;
}

}  // namespace lumivox::qw5

void NaviLog(const AnsiString& Text)
{
  std::ofstream& Log = lumivox::qw5::unitFiles().NaviLogFile;
  if (!Log.is_open())
    Log.open("navi_log.txt", std::ios::out | std::ios::trunc | std::ios::binary);
  Log << Text << "\r\n";
  Log.flush();
}
