/*
 * Gives each test its own session and starts editors in it, remembering their process ids so that
 * TearDown can end them.
 */
#pragma once
#include "X11TestSession.h"

#include "platform/os/Process.h"

#include <gtest/gtest.h>

#include <fstream>

namespace lumivox::test {

// The test editor started on a document of the session's folder.
class EditorFixture : public ::testing::Test {
protected:
  void SetUp() override
  {
    // Skipping here keeps the test body from running; TearDown still runs, with nothing in
    // Started.
    if (!S.problem().empty())
      GTEST_SKIP() << S.problem();
  }
  void TearDown() override
  {
    for (int Pid : Started)
      lumivox::terminateProcess(Pid);
  }
  int startEditor(const std::string& Text = "hello")
  {
    Document = S.folder() / "doc.txt";
    std::ofstream(Document) << Text;
    std::string Error;
    const int Pid = lumivox::startProcess({X11TestSession::editorProgram(), Document.string()},
                                          S.folder().string(), Error);
    // ASSERT_GT would not compile in a function that returns a value.
    EXPECT_GT(Pid, 0) << Error;
    if (Pid > 0)
      Started.push_back(Pid);
    return Pid;
  }

  X11TestSession S;
  std::filesystem::path Document;
  std::vector<int> Started;
};

} // namespace lumivox::test
