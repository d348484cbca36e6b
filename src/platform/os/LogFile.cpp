#include "platform/os/LogFile.h"

namespace lumivox {

namespace {

void putLine(std::ofstream& Stream, std::string_view Text)
{
  Stream.write(Text.data(), static_cast<std::streamsize>(Text.size()));
  Stream.write("\r\n", 2);
  Stream.flush();
  if (!Stream)
    Stream.clear(); // a failed write drops its line; the next one is tried afresh
}

} // namespace

void LogFile::open() noexcept
{
  if (m_tried)
    return;
  m_tried = true;
  try {
    m_stream.open(m_path, std::ios::binary | std::ios::out |
                              (m_start == Start::Empty ? std::ios::trunc : std::ios::app));
  } catch (...) {
    // A log that cannot be opened only loses its lines.
  }
  if (!m_stream.is_open())
    m_stream.clear();
}

void LogFile::line(std::string_view Text) noexcept
{
  open();
  lineIfOpen(Text);
}

void LogFile::lineIfOpen(std::string_view Text) noexcept
{
  try {
    if (m_stream.is_open())
      putLine(m_stream, Text);
  } catch (...) {
  }
}

void LogFile::close() noexcept
{
  try {
    m_stream.close();
  } catch (...) {
  }
  m_stream.clear();
  m_tried = false;
}

void LogFile::appendLine(const std::string& Path, std::string_view Text) noexcept
{
  LogFile Log(Path, Start::Append);
  Log.line(Text);
}

} // namespace lumivox
