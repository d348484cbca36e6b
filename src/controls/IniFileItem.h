#pragma once
#include "platform/vcl/Component.h"

class TIniFile;
class TKqIniFile;

// One setting: the key IniName in the section IniGroup of the settings file
// IniFile. The kinds below hold the value; it is read from the file only by
// Load and written only by Save, at once. Until the first Load or SetValue an
// item holds the default it was given.
class TIniFileItem : public TComponent {
public:
  explicit TIniFileItem(TComponent* AOwner) : TComponent(AOwner) {}

  AnsiString IniGroup;           // section
  AnsiString IniName;            // key
  TKqIniFile* IniFile = nullptr; // not owned; the form owns both

  // Reads the key, keeping the current value when the file, the section or
  // the key is missing, and empties the history.
  virtual void Load() = 0;
  // Writes the current value to the file now and empties the history. A file
  // that cannot be written raises EIniFileException ("Unable to write to
  // <file>"); the file, the value and the history then stay as they were.
  virtual void Save() = 0;

protected:
  // The file object to read or write; a missing settings file is a fault of
  // the program and stops it with a report naming File and Line.
  TIniFile& checkedIniFile(const char* File, int Line) const;
};
