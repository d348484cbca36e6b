#include "TempDir.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Components of these areas write their logs ("Errorlog.txt", "kqlog.txt")
// into the current folder: the whole run works in a fresh one.
class ScratchFolder : public ::testing::Environment {
public:
  void SetUp() override
  {
    m_dir = std::make_unique<lumivox::test::TempDir>();
    m_cwd = std::make_unique<lumivox::test::CurrentDir>(m_dir->path());
  }
  void TearDown() override
  {
    m_cwd.reset();
    m_dir.reset();
  }

private:
  std::unique_ptr<lumivox::test::TempDir> m_dir;
  std::unique_ptr<lumivox::test::CurrentDir> m_cwd;
};

const auto* const g_scratch = ::testing::AddGlobalTestEnvironment(new ScratchFolder);

} // namespace
