#pragma once
#include "PressTestSupport.h"
#include "controls/BoolIniFileItem.h"
#include "controls/IntIniFileItem.h"
#include "controls/KqEdit.h"
#include "controls/KqEditField.h"
#include "controls/StringIniFileItem.h"
#include "language/KqLanguage.h"
#include "qw5/textentry/OperationStack.h"
#include "qw5/textentry/TextEntryValues.h"
#include "speech/FakeSpeechEngine.h"
#include "speech/Voice.h"

#include <string>
#include <vector>

namespace lumivox::test {

// The main window with an empty language loaded, on one state of the window
// kind a test asks for, its voice speaking through a scripted engine. The
// values text entry keeps for the run are the new window's own.
struct Typing {
  explicit Typing(Desk& Desk_, const std::string& Settings = "[General]\r\nAskForStat=0\r\n")
      : p(Desk_, Settings), form(p.form)
  {
    form->Lang->Load(); // the files are made empty: no word is known
    form->Voice->Output = sayAllExternal;
    form->Voice->ExternalVoiceIF = soSAPI5;
  }
  // Shows state 0 with the window kind; the Editor and the Input start empty.
  void on(Twindowstate Kind)
  {
    layouts[0] = Kind;
    states[0];
    p.show(0);
    form->Editor->SetText("");
    form->Editor->SetShiftState(OFF);
    form->Input->SetText("");
    form->Input->SetShiftState(OFF);
  }

  // The user presses a button of the state on screen (cell A2).
  void press(const Tqwbutton& b)
  {
    states[CurrentStateId][4] = b;
    form->ProcessButton(CurrentStateId, 4);
  }
  void pressChar(const WideString& Letter)
  {
    Tqwbutton b;
    b.Buttontype = bCHAR;
    b.Parameter = Letter;
    press(b);
  }
  void pressType(Tbuttontype Type)
  {
    Tqwbutton b;
    b.Buttontype = Type;
    press(b);
  }
  bool event(Tevent Event, int IntParameter = 0, const WideString& Parameter = u"")
  {
    Tqwbutton b = eventButton(Event, -1, -1, IntParameter);
    b.Parameter = Parameter;
    states[CurrentStateId][4] = b;
    return form->PerformEvent(Event, lumivox::wideToAnsi(Parameter), IntParameter, 4);
  }

  // The Editor's text with the caret shown as "|".
  static std::string withCaret(const AnsiString& Text, int Caret)
  {
    std::string s = Text;
    s.insert(static_cast<std::size_t>(Caret), "|");
    return s;
  }
  std::string editor() const
  {
    return withCaret(form->Editor->GetText(), form->Editor->SelStart());
  }
  std::string input() const { return withCaret(form->Input->GetText(), form->Input->SelStart()); }
  // Sets a text with its caret at the "|".
  static void place(TKqRichEdit* E, const std::string& Marked)
  {
    const std::size_t At = Marked.find('|');
    E->SetText(Marked.substr(0, At) + Marked.substr(At + 1));
    E->SetSelStart(static_cast<int>(At));
  }
  static void place(TKqEditField* E, const std::string& Marked)
  {
    const std::size_t At = Marked.find('|');
    E->SetText(Marked.substr(0, At) + Marked.substr(At + 1));
    E->SetSelStart(static_cast<int>(At));
  }

  // What the voice said, in order, without the engine's markup.
  std::vector<std::string> spoken() const
  {
    std::vector<std::string> Said;
    for (std::string S : slots.sapi5->spoken) {
      // "<rate ...> <pitch ...>" text " </pitch> </rate>"
      std::string Bare;
      bool InTag = false;
      for (char c : S) {
        if (c == '<')
          InTag = true;
        else if (c == '>')
          InTag = false;
        else if (!InTag)
          Bare += c;
      }
      Said.push_back(Bare.size() >= 3 ? Bare.substr(1, Bare.size() - 3) : std::string());
    }
    return Said;
  }

  ScriptedSlots slots; // before the window, which makes its voice at once
  Pressing p;
  TMainForm* form;
};

} // namespace lumivox::test
