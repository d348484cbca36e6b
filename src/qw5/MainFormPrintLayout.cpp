// The layout print: one page per state with the window as it looks in that
// state, the grid's column letters and row numbers, and the states that lead
// to it and that it leads to. Layout authors keep it as documentation.
#include "qw5/QwUnit.h"

#include "platform/vcl/Assert.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/Render.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// Prints the states one by one: the window is switched to a state, rendered to a bitmap and scaled
// to the page width, with the links of that state as text below. The links come from two walks
// over the shared map of states, one through all states for buttons leading here, one through this
// state's own buttons. The window is maximized first and is not switched back at the end.
void FindStatesPointingTo(int State, std::set<int>& Set)
{
  // Callers pass a fresh set, so that the result holds the sources of this one state.
  LUMIVOX_ASSERT(Set.empty());
  // -1 is "stay", no state: a button that stays reaches nothing.
  if (State == -1)
    return;
  for (const auto& [Index, S] : states)
    for (const auto& [k, b] : S)
      if (b.NextState == State || b.NextStateOnEventFail == State) {
        // One matching button is enough, so the break ends the walk over this state's buttons and
        // the outer loop goes on with the next state. A state that leads to itself is listed too.
        Set.insert(Index);
        break;
      }
}

// Appends to Text in ascending order: 7 and 3 give "3, 7".
void JoinStateSet(AnsiString& Text, const std::set<int>& Set)
{
  if (Set.empty()) {
    Text += "<NONE>";
    return;
  }
  bool First = true;
  for (int s : Set) {
    if (!First)
      Text += ", ";
    Text += std::to_string(s);
    First = false;
  }
}

// Repeats are kept, since each entry names its button: a button with target 4 on success and 2 on
// failure adds two entries. A state that is unknown or has no targets adds nothing.
void DescribeStateTargets(int State, AnsiString& Text)
{
  const auto S = states.find(State); // a search: describing must not add a state
  if (S == states.end())
    return;
  bool First = true;
  auto add = [&](int Target, const char* How, int k) {
    if (!First)
      Text += ", ";
    Text += std::to_string(Target) + How + ButtonIndexToString(k);
    First = false;
  };
  for (const auto& [k, b] : S->second) {
    if (b.NextState != -1)
      add(b.NextState, " success button ", k);
    if (b.NextStateOnEventFail != -1)
      add(b.NextStateOnEventFail, " fail button ", k);
  }
}

void PrintBitmap(TCanvas* Canvas, int Left, int Top, int Width, int Height, const TBitmap& Bitmap)
{
  Canvas->StretchDraw(Bounds(Left, Top, Width, Height), Bitmap);
}

void TMainForm::PrintLayout()
{
  SetWindowState(wsMaximized);
  TPrinter* P = Printer();
  // The indices first: a state change may touch the layout while we walk it.
  std::vector<int> Printed;
  for (const auto& Entry : states)
    Printed.push_back(Entry.first);

  P->BeginDoc();
  // BeginDoc stays outside the try, as Abort is meant for a job that has begun.
  try {
    TCanvas* C = P->Canvas();
    const int PageWidth = P->PageWidth();
    const int PageHeight = P->PageHeight();
    bool FirstPage = true;
    for (int s : Printed) {
      // BeginDoc already opened the first page; a NewPage before it would leave a blank one.
      if (!FirstPage)
        P->NewPage();
      FirstPage = false;
      ChangeState(s, -1);

      C->Font.Name = "MS Sans Serif";
      C->Font.SetSize(12);
      const AnsiString Heading = "State " + std::to_string(s);
      // The heading's height L serves as the unit of vertical spacing for the rest of the page.
      const int L = std::abs(C->TextHeight(Heading));
      C->TextRect(Rect(0, 0, PageWidth, L), 0, 0, Heading);

      int LetterHeight = 0;
      for (const char* Letter : {"A", "B", "C", "D"})
        LetterHeight = std::max(LetterHeight, C->TextHeight(AnsiString(Letter)));
      int NumberWidth = 0;
      for (const char* Number : {"1 ", "2 ", "3 "})
        NumberWidth = std::max(NumberWidth, C->TextWidth(AnsiString(Number)));

      int Bottom = 2 * L + LetterHeight;
      {
        TBitmap Picture;
        Picture.setImage(lumivox::renderForm(*this));
        // One scale for both directions keeps the proportions. With a page width of 2100, a number
        // column of 100 and a picture of 1000 by 600, the scale is 2 and the height 1200. A
        // picture without width gets scale 0 instead of a division by zero.
        const double Scale =
            Picture.Width() > 0 ? double(PageWidth - NumberWidth) / Picture.Width() : 0.0;
        const double Height = Picture.Height() * Scale;
        PrintBitmap(C, NumberWidth, 2 * L + LetterHeight, PageWidth - NumberWidth,
                    static_cast<int>(Height), Picture);
        Bottom = static_cast<int>(Height + 2 * L + LetterHeight);

        // Each letter starts at the middle of its quarter: in the example Q is 500 and the letters
        // stand at 350, 850, 1350 and 1850.
        const int Q = (PageWidth - NumberWidth) / 4;
        int X = NumberWidth + Q / 2;
        for (const char* Letter : {"A", "B", "C", "D"}) {
          C->TextOut(X, 2 * L, AnsiString(Letter));
          X += Q;
        }
        // The rows work alike by thirds: a height of 1200 gives steps of 400, the first number 200
        // below the picture's top.
        const int R = static_cast<int>(Height * (1.0 / 3.0));
        int Y = 2 * L + LetterHeight + R / 2;
        for (const char* Number : {"1", "2", "3"}) {
          C->TextOut(0, Y, AnsiString(Number));
          Y += R;
        }
      }

      std::set<int> From;
      FindStatesPointingTo(s, From);
      AnsiString Reached = "State can be reached from states: ";
      JoinStateSet(Reached, From);
      AnsiString Reaches = "State can reach: ";
      DescribeStateTargets(s, Reaches);

      C->Font.SetSize(12);
      const int Top = 2 * L + Bottom;
      TRect Box = Rect(0, Top, PageWidth, Top + (PageHeight + 2 * L - Bottom) / 2);
      TRect First = Box;
      // Drawing returns the height of the wrapped text, which puts the second block one line below
      // the first however long that gets. First is a copy, so Box stays the base for both.
      const int D = C->drawText(Reached, First, DT_WORDBREAK | DT_NOPREFIX);
      TRect Second = OffsetRect(Box, 0, D + L);
      C->drawText(Reaches, Second, DT_WORDBREAK | DT_NOPREFIX);
    }
  } catch (...) {
    P->Abort(); // a half-drawn job must not block the next one
    throw;
  }
  P->EndDoc();
}
