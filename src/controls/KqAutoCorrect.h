#pragma once
#include "language/KqLanguage.h"
#include "platform/vcl/Component.h"

#include <iosfwd>
#include <map>

// The auto-correction table: typing errors and their corrections, both held
// lower-cased, one correction per typing error, in byte order of the typing
// error. The document editor asks it about every finished word.
//
// The table file (File in Path, "data9.kq") is 8-bit text: whitespace-separated
// tokens in pairs, typing error first, closed by "#"; what follows "#" is never
// read. A damaged file fails the program's consistency check (MyAssert) with
// a text naming the fault; the pairs read before it stay.
class TKqAutoCorrect : public TComponent {
public:
  explicit TKqAutoCorrect(TComponent* AOwner);

  TNotifyEvent OnAfterLoad;      // after a load that read the whole table
  TLoadFailedEvent OnLoadFailed; // the file (its full name) does not open
  AnsiString File = "data9.kq";
  AnsiString Path = ".";           // without a trailing backslash
  TKqLanguage* Language = nullptr; // its character set lower-cases; not owned

  // Adds the file's pairs to the table (a known typing error gets the new
  // correction). A file that does not open is reported through OnLoadFailed
  // and tried once more (the main window's handler creates it); if it still
  // does not open, that goes to "Errorlog.txt" and the table stays as it was.
  void Load();
  // Writes the whole table to the file, whole or not at all. False (and a
  // line in "Errorlog.txt") when the file cannot be written.
  bool Save();
  void load(std::istream& In);
  void save(std::ostream& Out) const;
  void clear() { FTable.clear(); }
  // The correction of Word (any case), lower-cased; false and Word unchanged
  // when the table does not know it.
  bool correct(AnsiString& Word) const;

  // The file as the design names it: Path + "\" + File.
  AnsiString FileName() const { return Path + "\\" + File; }
  const std::map<AnsiString, AnsiString>& table() const { return FTable; }

protected:
  virtual void AfterLoad();
  virtual void LoadFailed(const AnsiString& S);

private:
  const TKqLanguage& lang() const;
  std::map<AnsiString, AnsiString> FTable;
};
