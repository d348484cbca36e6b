#pragma once
#include "Desk.h"
#include "platform/os/CodePage.h"
#include "tessaplan/CopyColorForm.h"
#include "tessaplan/EditButtonForm.h"
#include "tessaplan/StateForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace lumivox::test {

// The editor as the program starts it, on a fresh desk: the main window and
// its two dialogs, the main window shown.
class EditorDesk {
public:
  EditorDesk() : desk(1280, 800)
  {
    desk.app().CreateForm(StateForm);
    desk.app().CreateForm(EditButtonForm);
    desk.app().CreateForm(CopyColorForm);
    form = StateForm;
    form->Show();
    desk.round();
  }

  Desk desk;
  TStateForm* form = nullptr;

  Tprogram& program() { return form->Program; }
  Tstate& state(int Index) { return form->Program.States.at(Index); }

  // The user clicks item Index of a list.
  void clickItem(TCustomListBox* List, int Index)
  {
    if (Index < List->TopIndex() || Index >= List->TopIndex() + List->visibleItems())
      List->SetTopIndex(Index); // scrolled there first, as the user would
    TRect R = List->ItemRect(Index);
    TPoint P = List->ClientToScreen(TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2});
    desk.click(P.X, P.Y);
  }
  // The user clicks the control (a button, a check box).
  void click(TControl* Control) { desk.click(Control); }
  // The user puts the caret at the start of an edit and types.
  void typeInto(TCustomEdit* Edit, const std::string& Text)
  {
    desk.click(Edit);
    Edit->SetSelStart(0);
    desk.type(Text);
  }

  // The next input box gets this answer (empty: Cancel).
  void answerInput(const std::string& Text)
  {
    desk.answerNextModal([Text](TForm& F) {
      if (Text.empty()) {
        F.ModalResult = mrCancel;
        return;
      }
      edit(F, "Edit")->SetText(Text);
      button(F, "OK")->Click();
    });
  }
  // The next file dialog gets this file name (empty: Cancel).
  void answerFile(const std::filesystem::path& Path)
  {
    desk.answerNextModal([Path](TForm& F) {
      if (Path.empty()) {
        F.ModalResult = mrCancel;
        return;
      }
      edit(F, "FileName")->SetText(Path.string());
      button(F, "OK")->Click();
    });
  }
  // The next colour dialog: swatch Index chosen, then OK (or Cancel). The
  // colour chosen is written to Chosen.
  void answerColor(int Index, bool Ok, TColor* Chosen = nullptr)
  {
    desk.answerNextModal([Index, Ok, Chosen](TForm& F) {
      auto* Swatch = dynamic_cast<TControl*>(F.FindComponent("Swatch" + IntToStr(Index)));
      ASSERT_NE(Swatch, nullptr);
      Swatch->Click();
      if (Chosen)
        *Chosen = dynamic_cast<TShape*>(F.FindComponent("Preview"))->Brush().Color;
      button(F, Ok ? "OK" : "Cancel")->Click();
    });
  }

  static TEdit* edit(TForm& F, const char* Name)
  {
    auto* E = dynamic_cast<TEdit*>(F.FindComponent(Name));
    EXPECT_NE(E, nullptr) << Name;
    return E;
  }
  static TButton* button(TForm& F, const char* Name)
  {
    auto* B = dynamic_cast<TButton*>(F.FindComponent(Name));
    EXPECT_NE(B, nullptr) << Name;
    return B;
  }

  // The texts of a list's items.
  static std::vector<std::string> items(const TListBox* List)
  {
    std::vector<std::string> Out;
    for (int I = 0; I < List->Items()->Count(); ++I)
      Out.push_back(List->Items()->Get(I));
    return Out;
  }
};

inline std::string utf8(const WideString& Text)
{
  return toUtf8(Text);
}

} // namespace lumivox::test
