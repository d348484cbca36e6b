#pragma once
#include "support/TempDir.h"

#include "controls/ComponentLog.h"
#include "controls/UCLabelLog.h"

namespace lumivox::test {

// A fresh current folder for one test of the gaze controls: their traces and
// logs land there, and each test starts as a new run of the program.
class GazeFolder {
public:
  GazeFolder() : m_current(m_dir.path())
  {
    restartUCLabelLog();
    restartComponentLog();
  }
  ~GazeFolder()
  {
    restartUCLabelLog();
    restartComponentLog();
  }
  GazeFolder(const GazeFolder&) = delete;
  GazeFolder& operator=(const GazeFolder&) = delete;

  const TempDir& dir() const { return m_dir; }

private:
  TempDir m_dir;
  CurrentDir m_current;
};

} // namespace lumivox::test
