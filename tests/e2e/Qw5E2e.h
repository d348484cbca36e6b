#pragma once
// Qw5 on the shipped English layout, for the end-to-end cases: where its
// buttons are and how to rest on them.
#include "E2eSession.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// Pixels of a caption inside a button: light ones on the gaze dialogs'
// black answers.
inline int lightPixels(const Screen& Shot, const Rect& R)
{
  return Shot.count(R, [](Rgb P) { return P.R > 200 && P.G > 200 && P.B > 200; });
}
inline int darkPixels(const Screen& Shot, const Rect& R)
{
  return Shot.count(R, [](Rgb P) { return P.R < 90 && P.G < 90 && P.B < 90; });
}

// What the typing statistics say was typed: the characters and spaces of
// the presses, in order.
inline std::string typedKeys(const std::string& Stats)
{
  std::string Typed;
  std::size_t At = 0;
  while ((At = Stats.find("CLICK:", At)) != std::string::npos) {
    const std::size_t End = Stats.find('\n', At);
    const std::string Line = Stats.substr(At, End - At);
    At = End;
    const std::string Char = "button type is bCHAR (String/char parameter is ";
    if (const std::size_t C = Line.find(Char); C != std::string::npos)
      Typed += Line.substr(C + Char.size(), 1);
    else if (Line.find("button type is bSPACE") != std::string::npos)
      Typed += ' ';
  }
  return Typed;
}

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

  // Starts the program and waits for its window and a still grid. Unless
  // FirstEntry is what a case looks at, it then waits, with the pointer off
  // the window, until the start-up no longer holds the pointer in the
  // screen's corner (it does for some seconds when dwell is on): a case
  // that works the grid meanwhile would see the hold, not what it tests.
  bool start(const std::map<std::string, std::string>& Extra = {}, bool FirstEntry = false)
  {
    m_s.start(Program::Qw5, Extra);
    const std::optional<Rect> W = m_s.waitMainWindow();
    if (!W)
      return false;
    m_client = *W;
    if (!m_s.waitStill(m_client, 10s))
      return false;
    if (FirstEntry)
      return true;
    const std::pair<int, int> Off{std::min(m_client.right() + 100, E2eSession::ScreenW - 1),
                                  std::min(m_client.bottom() + 100, E2eSession::ScreenH - 1)};
    return waitFor(
        [&] {
          m_s.movePointer(Off.first, Off.second);
          std::this_thread::sleep_for(200ms);
          return m_s.pointer() == Off;
        },
        10s, 100ms);
  }
  const Rect& client() const { return m_client; }
  Rect cell(Cell C) const { return gridCell(m_client, C.Column, C.Row); }
  void pointAt(Cell C) { m_s.movePointer(cell(C).midX(), cell(C).midY()); }
  // Onto a cell from off the window, as the eyes come back to the grid: a
  // button the pointer already stands on after a press is entered anew.
  void enter(Cell C)
  {
    m_s.movePointer(m_client.right() + 60, cell(C).midY());
    std::this_thread::sleep_for(100ms);
    pointAt(english::Editor); // by way of the editor, which takes no dwell
    std::this_thread::sleep_for(100ms);
    pointAt(C);
  }
  // The colour a cell is filled with (its inside, clear of its caption's
  // few pixels): tells one state's colour scheme from another's.
  Rgb fill(const Screen& Shot, Cell C) const { return Shot.dominant(cell(C).inset(6)); }
  Rgb fill(Cell C) { return fill(m_s.grab(), C); }
  // Rests on a cell until the fill of Watch (another cell) changes: the
  // press has led to another state. False when it did not within Limit.
  bool press(Cell C, Cell Watch, Ms Limit = 6s)
  {
    const Rgb Before = fill(Watch);
    enter(C);
    if (!m_s.waitScreen([&](const Screen& Now) { return !near(fill(Now, Watch), Before, 4); },
                        Limit))
      return false;
    return m_s.waitStill(m_client, 5s, 250ms);
  }

  // Rests on a cell until the pixels inside Watch change: a press that
  // stays in its state (a letter typed, a space).
  bool pressWatching(Cell C, const Rect& Watch, Ms Limit = 6s)
  {
    const Screen Before = m_s.grab();
    enter(C);
    if (!m_s.waitScreen([&](const Screen& Now) { return Now.differences(Before, Watch) > 20; },
                        Limit))
      return false;
    return m_s.waitStill(m_client, 5s, 250ms);
  }

  // Whether a gaze dialog covers the grid: the part of its question row
  // that lies inside the main window is dark, where the grid is light.
  bool dialogUp(const Screen& Shot) const
  {
    const Rect Q = gazeDialogPlace().Question;
    const Rect Inside{Q.X + 10, Q.Y + 10, std::min(Q.right(), m_client.right()) - Q.X - 20,
                      std::min(Q.bottom(), m_client.bottom()) - Q.Y - 20};
    const Rgb D = Shot.dominant(Inside);
    return D.R + D.G + D.B < 3 * 140;
  }
  bool dialogUp() { return dialogUp(m_s.grab()); }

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
