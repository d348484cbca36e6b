#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lumivox {

// Reads little-endian numbers from a byte buffer, field by field. Every read
// checks what is left first: past the end it fails and leaves the value alone,
// so a short file can never make a reader look outside its buffer.
class ByteReader {
public:
  explicit ByteReader(std::string_view bytes) : m_bytes(bytes) {}

  std::size_t remaining() const { return m_bytes.size() - m_pos; }
  std::size_t position() const { return m_pos; }

  bool u8(std::uint8_t& v) { return get(v, 1); }
  bool u16(std::uint16_t& v) { return get(v, 2); }
  bool u32(std::uint32_t& v) { return get(v, 4); }
  bool i32(std::int32_t& v)
  {
    std::uint32_t u = 0;
    if (!u32(u))
      return false;
    v = static_cast<std::int32_t>(u);
    return true;
  }
  // The two counts a static table starts with: branches and leaves, each
  // checked against what the rest of the file can hold at the given record
  // sizes. On false, why says what is wrong.
  bool tableCounts(std::size_t branchSize, std::size_t leafSize, std::int32_t& branches,
                   std::int32_t& leaves, const char*& why)
  {
    if (!i32(branches) || !i32(leaves)) {
      why = "the file is shorter than its counts";
      return false;
    }
    if (branches < 0 || leaves < 0) {
      why = "a negative count";
      return false;
    }
    const std::uint64_t need = branchSize * static_cast<std::uint64_t>(branches) +
                               leafSize * static_cast<std::uint64_t>(leaves);
    if (need > remaining()) {
      why = "the file is shorter than its counts announce";
      return false;
    }
    return true;
  }
  bool skip(std::size_t n)
  {
    if (remaining() < n)
      return false;
    m_pos += n;
    return true;
  }

private:
  template <class T> bool get(T& v, std::size_t n)
  {
    if (remaining() < n)
      return false;
    std::uint64_t x = 0;
    for (std::size_t i = 0; i < n; ++i)
      x |= static_cast<std::uint64_t>(static_cast<unsigned char>(m_bytes[m_pos + i])) << (8 * i);
    m_pos += n;
    v = static_cast<T>(x);
    return true;
  }

  std::string_view m_bytes;
  std::size_t m_pos = 0;
};

} // namespace lumivox
