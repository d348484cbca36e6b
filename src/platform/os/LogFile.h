#pragma once
#include <fstream>
#include <string>
#include <string_view>
#include <utility>

namespace lumivox {

// A diagnostic log file: opened once (emptied or appended to, as its owner
// chooses), one line and CR LF per call, flushed at once so that a crash keeps
// what came before. A file that cannot be opened or written costs only its
// lines: nothing here throws, and the program goes on whatever the disk does.
class LogFile {
public:
  enum class Start { Empty, Append };

  LogFile(std::string Path, Start How) : m_path(std::move(Path)), m_start(How) {}

  // Opens the file now, if it has not been tried since the last close.
  void open() noexcept;
  // Text and CR LF, opening the file first if needed.
  void line(std::string_view Text) noexcept;
  // Only lines already open take more: the file is not opened for them.
  void lineIfOpen(std::string_view Text) noexcept;
  bool isOpen() const { return m_stream.is_open(); }
  // Closes the file; the next line opens it anew (and empties it again).
  void close() noexcept;

  // One line appended to Path, opened and closed for it: for logs written
  // seldom, in whatever folder is current at the time.
  static void appendLine(const std::string& Path, std::string_view Text) noexcept;

private:
  std::string m_path;
  Start m_start;
  bool m_tried = false;
  std::ofstream m_stream;
};

} // namespace lumivox
