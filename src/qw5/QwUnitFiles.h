#pragma once
#include "platform/os/LogFile.h"
#include "platform/vcl/Strings.h"
#include <array>

#include <fstream>

namespace lumivox::qw5 {

// The files of the main window's unit, all in the current folder. They are
// opened by openAtStart() only once this process holds the single-instance
// lock, so a second start, which is refused, never empties the files of the
// one running. The statistics files proper are opened by the main window's
// Startup.
struct UnitFiles {
  std::ofstream Training; // "training_english_GB.txt", appended, never written
  LogFile PredictorLog{"Predictorlog.txt", LogFile::Start::Empty};
  LogFile ProbKeyLog{"probkeylog.txt", LogFile::Start::Empty};
  std::ofstream MoreStats; // "_morestats.txt", appended
  std::ifstream Script;    // "script.txt", the experiment manuscript; unopened when missing
  LogFile LetterPosLog{"Letterposlog.txt", LogFile::Start::Empty};
  // Statistics: the main log, the summary log and the five numbered files.
  std::ofstream MainLog;
  std::ofstream SummaryLog;
  std::array<std::ofstream, 5> Numbered;
  // Opened (emptied) by the first NaviLog of a run.
  LogFile NaviLogFile{"navi_log.txt", LogFile::Start::Empty};

  void openAtStart();
  // Closes them all, as the end of the process does.
  void closeAll();
};

UnitFiles& unitFiles();

} // namespace lumivox::qw5

// One line of the eye-navigation log "navi_log.txt" in the current folder;
// the first line of a run empties the file.
void NaviLog(const AnsiString& Text);

namespace lumivox::qw5 {

} // namespace lumivox::qw5
