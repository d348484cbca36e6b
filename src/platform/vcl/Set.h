#pragma once
#include <cstdint>

// A small set of enumeration values, as the class library's sets are used:
// built with <<, tested with Contains. Values must lie below 32.
template <class E> class Set {
public:
  constexpr Set() = default;
  constexpr Set& operator<<(E Value)
  {
    m_bits |= bit(Value);
    return *this;
  }
  constexpr Set& operator>>(E Value)
  {
    m_bits &= ~bit(Value);
    return *this;
  }
  constexpr bool Contains(E Value) const { return (m_bits & bit(Value)) != 0; }
  constexpr bool Empty() const { return m_bits == 0; }
  constexpr Set operator+(Set Other) const { return fromBits(m_bits | Other.m_bits); }
  constexpr Set operator*(Set Other) const { return fromBits(m_bits & Other.m_bits); }
  constexpr Set operator-(Set Other) const { return fromBits(m_bits & ~Other.m_bits); }
  constexpr bool operator==(const Set&) const = default;
  constexpr std::uint32_t bits() const { return m_bits; }
  static constexpr Set fromBits(std::uint32_t Bits)
  {
    Set S;
    S.m_bits = Bits;
    return S;
  }

private:
  static constexpr std::uint32_t bit(E Value)
  {
    return std::uint32_t{1} << static_cast<int>(Value);
  }
  std::uint32_t m_bits = 0;
};
