#pragma once
#include "controls/KqRichEdit.h"

#include <functional>

class TKqAutoCorrect;

// A hook that may stop the learning of the word S: set Cancel to true.
// Cancel comes in false.
using TLearnEvent = std::function<void(TObject* Sender, bool& Cancel, AnsiString& S)>;

// The name of a document that has none yet.
extern const char* const kUntitledFilename;

namespace lumivox::editor {
// Where a generated file name ends: tab, line ends, ! " & , . / : ? and
// backslash. The space is none: a name may hold blanks.
bool isFilenameSeparator(char c);
// The editors' pointer notifications: CM_MOUSEENTER and CM_MOUSELEAVE raise
// Self's OnMouseEnter and OnMouseLeave and go no further (true); any other
// message is left to the caller (false).
bool takePointerMessage(TControl& Self, const TMessage& Message);
} // namespace lumivox::editor

// The main program's document editor: the rich-text editor with the writing
// aids that make typing by gaze shorter. After each character it tidies
// punctuation (no blank before a mark, one after it) and arms the shift state
// at a sentence start; after each word it learns capitalised words as names,
// corrects the word through AutoCorrector, and learns new words in Language.
// A corrected word is neither learned nor reported with OnAfterWord.
//
// OnMouseEnter and OnMouseLeave (the control's own members) fire when the
// pointer enters and leaves; the pointer messages go no further.
class TKqEdit : public TKqRichEdit {
public:
  explicit TKqEdit(TComponent* AOwner);

  TLearnEvent OnLearnName;
  TLearnEvent OnLearnWord;
  bool Autoreplace = true;                 // correct finished words through AutoCorrector
  bool LearnNames = true;                  // learn capitalised words as names
  bool CapitalizeNames = true;             // stored; nothing reads it
  bool Autospace = true;                   // no blank before punctuation, one after it
  bool Autoshift = true;                   // shift ON at the start of a sentence
  TKqAutoCorrect* AutoCorrector = nullptr; // not owned
  TNotifyEvent OnFilenameChange;

  const AnsiString& Filename() const { return FFilename; }
  // Stores the name and runs FilenameChange, also for the same name.
  void SetFilename(const AnsiString& Value);
  // Filename, or for an untitled document a name from its first phrase (up to
  // the first separator, at most 51 characters, trimmed); never changes
  // Filename.
  AnsiString GenerateFilename() const;
  // Learns the last word before the caret as a name when it is capitalised,
  // follows a word or a delimiter and is not known so; true when learned.
  bool lookfornamesandadd();

  void AfterChar() override;
  void AfterWord() override;
  virtual void LearnName(bool& Cancel, AnsiString& S);
  virtual void LearnWord(bool& Cancel, AnsiString& S);
  virtual void FilenameChange();

protected:
  void Dispatch(TMessage& Message) override;

private:
  AnsiString FFilename;
};
