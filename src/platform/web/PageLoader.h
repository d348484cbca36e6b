#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumivox::net {
class Transfer;
}

namespace lumivox::web {

// What is being fetched: each kind has its own size cap.
enum class ResourceKind { Page, Frame, StyleSheet, Image };

struct Resource {
  bool ok = false;
  std::string bytes;
  std::string contentType; // as the server sent it; guessed from the name for files
  std::string finalUrl;    // after redirects
  std::string message;     // why it failed, for the user
};

// Fetches pages and what they use: http(s) through the transfer engine (the
// message loop keeps turning), file: from disk. A file is read only from the
// program's folders or when the user opened it (and, for what such a page
// uses, from its folder); a web page never reads a file.
class PageLoader {
public:
  PageLoader();
  ~PageLoader();
  PageLoader(const PageLoader&) = delete;
  PageLoader& operator=(const PageLoader&) = delete;

  // The folders whose files any page may show (the program's own).
  void setProgramFolders(std::vector<std::filesystem::path> Folders);
  // A file the user chose: it may be shown wherever it lies.
  void allowUserFile(const std::filesystem::path& File);

  void setTimeoutMs(int Ms) { m_timeoutMs = Ms; }
  int timeoutMs() const { return m_timeoutMs; }
  // Size caps by kind, bytes.
  static std::int64_t capOf(ResourceKind Kind);

  // Referrer: the page that asks (empty for the program's own navigation).
  Resource fetch(const std::string& Url, ResourceKind Kind, const std::string& Referrer);
  // Ends a running fetch at its next round.
  void cancel();

  // The local path of a file: address, or empty when it is none.
  static std::filesystem::path filePath(const std::string& Url);

private:
  Resource fetchFile(const std::string& Url, ResourceKind Kind);
  bool fileAllowed(const std::filesystem::path& Canonical, ResourceKind Kind) const;

  std::vector<std::filesystem::path> m_folders;
  std::vector<std::filesystem::path> m_userFiles;
  int m_timeoutMs = 20000;
  std::unique_ptr<net::Transfer> m_transfer;
};

} // namespace lumivox::web
