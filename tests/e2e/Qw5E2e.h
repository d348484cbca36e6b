#pragma once
// Qw5 on the shipped English layout, for the end-to-end cases: where its
// buttons are and how to rest on them.
#include "E2eSession.h"

#include <gtest/gtest.h>

#include <thread>

namespace lumivox::e2e {

// A grid cell by column (A..D as 0..3) and row (1..3 as 0..2).
struct Cell {
  int Column, Row;
};

// The shipped English layout: the writing state and the ones it leads to.
namespace english {
constexpr Cell Editor{0, 0};
constexpr Cell LettersAtoF{2, 0};
constexpr Cell LettersGtoL{3, 0};
constexpr Cell LettersMtoR{0, 1};
constexpr Cell LettersStoX{1, 1};
constexpr Cell Space{0, 2};
constexpr Cell Speak{2, 2};
constexpr Cell Settings{3, 2};
// In a letters state the group's letters stand on B1, C1, D1, A2, B2, C2.
constexpr Cell LetterCells[6] = {{1, 0}, {2, 0}, {3, 0}, {0, 1}, {1, 1}, {2, 1}};
// The settings state.
constexpr Cell Less{0, 1};
constexpr Cell More{1, 1};
constexpr Cell Click{2, 1};
constexpr Cell Dwell{3, 1};
constexpr Cell Scan{0, 2};
constexpr Cell Exit{2, 2};
constexpr Cell Back{3, 2};
} // namespace english

// The dwell the cases use where the default is not what they test.
constexpr int ShortDwellMs = 600;

// The shipped settings with dwell control and a short dwell.
inline void useShortDwell(const E2eSession& S, int ControlType = 1)
{
  S.setSetting("General", "ControlType", std::to_string(ControlType));
  S.setSetting("General", "DwellTime", std::to_string(ShortDwellMs));
}

// A running Qw5 with its grid on the screen.
class Qw5Run {
public:
  explicit Qw5Run(E2eSession& S) : m_s(S) {}

  // Starts the program and waits for its window and a still grid.
  bool start(const std::map<std::string, std::string>& Extra = {})
  {
    m_s.start(Program::Qw5, Extra);
    const std::optional<Rect> W = m_s.waitMainWindow();
    if (!W)
      return false;
    m_client = *W;
    return m_s.waitStill(m_client, 10s);
  }
  const Rect& client() const { return m_client; }
  Rect cell(Cell C) const { return gridCell(m_client, C.Column, C.Row); }
  void pointAt(Cell C) { m_s.movePointer(cell(C).midX(), cell(C).midY()); }
  // The colour a cell is filled with (its inside, clear of its caption's
  // few pixels): tells one state's colour scheme from another's.
  Rgb fill(const Screen& Shot, Cell C) const { return Shot.dominant(cell(C).inset(6)); }
  Rgb fill(Cell C) { return fill(m_s.grab(), C); }
  // Rests on a cell until the fill of Watch (another cell) changes: the
  // press has led to another state. False when it did not within Limit.
  bool press(Cell C, Cell Watch, Ms Limit = 6s)
  {
    const Rgb Before = fill(Watch);
    pointAt(C);
    if (!m_s.waitScreen([&](const Screen& Now) { return !near(fill(Now, Watch), Before, 4); },
                        Limit))
      return false;
    return m_s.waitStill(m_client, 5s, 250ms);
  }

private:
  E2eSession& m_s;
  Rect m_client;
};

#define LUMIVOX_E2E_NEEDS_XVFB()                                                                   \
  do {                                                                                             \
    if (!::lumivox::e2e::xvfbInstalled())                                                          \
      GTEST_SKIP() << "Xvfb is not installed (scripts/install-deps installs it)";                  \
  } while (0)

} // namespace lumivox::e2e
