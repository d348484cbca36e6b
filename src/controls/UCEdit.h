#pragma once
#include "controls/KqEdit.h"
#include "platform/vcl/TntStdCtrls.h"

// A Unicode one-line sibling of the document editor with the same switches,
// hooks, file name and pointer events. It writes nothing by itself: its
// AfterChar, AfterWord and lookfornamesandadd do nothing, and the switches
// are only stored.
class TUCEdit : public TTntEdit {
public:
  explicit TUCEdit(TComponent* AOwner);

  TLearnEvent OnLearnName;
  TLearnEvent OnLearnWord;
  bool Autoreplace = true;
  bool LearnNames = true;
  bool CapitalizeNames = true;
  bool Autospace = true;
  bool Autoshift = true;
  TKqAutoCorrect* AutoCorrector = nullptr; // not owned
  TNotifyEvent OnFilenameChange;

  const AnsiString& Filename() const { return FFilename; }
  void SetFilename(const AnsiString& Value);
  // As the document editor's, on the wide text, without trimming; the name
  // is given in the ANSI code page.
  AnsiString GenerateFilename() const;
  bool lookfornamesandadd() { return false; }

  virtual void LearnName(bool& Cancel, AnsiString& S);
  virtual void LearnWord(bool& Cancel, AnsiString& S);
  virtual void FilenameChange();
  virtual void AfterChar() {}
  virtual void AfterWord() {}

protected:
  void Dispatch(TMessage& Message) override;

private:
  AnsiString FFilename;
};
