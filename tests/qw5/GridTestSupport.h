#pragma once
#include "Qw5TestSupport.h"
#include "controls/UCLabelComponent.h"
#include "language/BigCharPred.h"
#include "qw5/CharPredictTable.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>

namespace lumivox::test {

// The main window with its message dialog, past its first activation, over a
// client area of 803 x 601 (cells of 200 x 200). The letter table and the
// recent files go back to how a new process finds them; the text-entry
// values are the new window's own.
struct Grid {
  explicit Grid(Desk& desk)
  {
    CharPredictTable.clear();
    RecentFiles.clear();
    desk.app().CreateForm(MainForm);
    desk.app().CreateForm(MessageForm);
    form = MainForm;
    FirstActivationDone = true; // no start-up run: the test sets the scene
    form->SetBounds(0, 0, 803, 601);
    form->SetClientWidth(803);
    form->SetClientHeight(601);
  }
  ~Grid() { resetValues(); }
  static void resetValues()
  {
    CharPredictTable.clear();
    RecentFiles.clear();
  }
  TMainForm* form = nullptr;
};

// The letter model of the window gives Letters, best first, whatever the
// text: the letters the next state change predicts.
inline void predictLetters(TMainForm& Form, const std::string& Letters)
{
  Tcmarkov& Model = Form.CharPred->markov;
  Model.clearcounts();
  for (std::size_t n = 0; n < Letters.size(); ++n)
    Model.unigrams[static_cast<std::size_t>(Model.index(Letters[n]))] =
        static_cast<std::uint32_t>(Letters.size() - n);
}

// A state of twelve buttons of one colour, each an event button with its
// position as caption.
inline Tstate plainState(TColor Face = clRed)
{
  Tstate S;
  S.ColorScheme.Buttoncolor = Face;
  S.ColorScheme.Fontcolor = clBlack;
  for (int k = 0; k < 12; ++k) {
    Tqwbutton& B = S[k];
    B.Buttontype = bSTATECHANGE;
    B.Caption = lumivox::ansiToWide(ButtonIndexToString(k));
  }
  return S;
}

// The visible buttons, true where shown.
inline std::array<bool, 12> shownButtons(const TMainForm& Form)
{
  std::array<bool, 12> Shown{};
  for (int k = 0; k < 12; ++k)
    Shown[static_cast<std::size_t>(k)] = Form.UCLabel[static_cast<std::size_t>(k)]->Visible();
  return Shown;
}

inline std::array<bool, 12> allBut(std::initializer_list<int> Hidden)
{
  std::array<bool, 12> Shown;
  Shown.fill(true);
  for (int k : Hidden)
    Shown[static_cast<std::size_t>(k)] = false;
  return Shown;
}

// Answers the next gaze message and keeps what it said.
inline void answerMessage(Desk& desk, WideString& Said)
{
  desk.answerNextModal([&Said](TForm& f) {
    auto* m = dynamic_cast<TMessageForm*>(&f);
    ASSERT_NE(m, nullptr);
    Said = m->MessageText;
    f.ModalResult = mrOk;
  });
}

} // namespace lumivox::test
