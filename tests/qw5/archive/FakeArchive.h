#pragma once
#include "ServerProcess.h"
#include "TempDir.h"
#include "platform/net/Transfer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lumivox::test {

// The fake archive service (tests/support/archiveservice.py), started in the
// test's folder on a loopback port, ended by its process id with the object.
class FakeArchive {
public:
  explicit FakeArchive(const TempDir& Folder)
  {
    const auto PortFile = Folder / "archive.port";
    m_server = std::make_unique<ServerProcess>(
        std::vector<std::string>{systemPython(), "-B",
                                 std::string(LUMIVOX_SOURCE_DIR) +
                                     "/tests/support/archiveservice.py",
                                 "--port-file", PortFile.string()},
        PortFile, Folder / "archive.log");
    EXPECT_TRUE(m_server->started()) << m_server->failure();
  }

  bool started() const { return m_server->started(); }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(m_server->port()); }
  std::string endpoint() const { return base() + "/xws/RurLumivox"; }

  // How the following calls are answered (see the service's description).
  void setMode(const std::string& Mode) const { get("/mode/" + Mode); }
  // The calls received so far, one a line.
  std::string log() const { return get("/log"); }

private:
  std::string get(const std::string& Path) const
  {
    net::Transfer T({.timeoutMs = 5000});
    const net::HttpResponse R = T.http({.url = base() + Path});
    EXPECT_TRUE(R.error.ok()) << R.error.message;
    return R.body;
  }

  std::unique_ptr<ServerProcess> m_server;
};

} // namespace lumivox::test
