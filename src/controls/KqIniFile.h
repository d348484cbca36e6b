#pragma once
#include "platform/vcl/Component.h"
#include "platform/vcl/IniFiles.h"

#include <memory>

// One settings file of the program. It always lies in the program folder
// (lumivox::programDir()), whatever Path is set to, so the settings follow the
// program and not the folder it was started from. The settings items read and
// write it through IniFile, which goes to the file at once on every call.
//
// Binding: the file object is opened on Path + Filename by SetPath and by
// Loaded. Setting Filename alone opens nothing, so code that builds the
// component sets Filename and then calls Loaded():
//
//   IniFile = new TKqIniFile(this);
//   IniFile->Filename = "Qw5.ini";
//   IniFile->SetOwnerOnly(true);   // it holds the mail passwords
//   IniFile->Loaded();
class TKqIniFile : public TComponent {
public:
  explicit TKqIniFile(TComponent* AOwner);
  ~TKqIniFile() override;

  // The program folder with a trailing "/"; always that.
  AnsiString Path() const { return FPath; }
  // Ignores Value: sets Path to the program folder and opens the file again.
  void SetPath(const AnsiString& Value);

  // The file's name in the program folder; takes effect at the next SetPath
  // or Loaded.
  AnsiString Filename;

  // The open file; never null. Replaced whenever the file is opened again, so
  // callers do not keep it.
  TIniFile* IniFile() const { return FIniFile.get(); }

  // For a file that holds a password: when a write creates the file, it is
  // made readable by the owner only. An existing file keeps its permissions.
  bool OwnerOnly() const { return FOwnerOnly; }
  void SetOwnerOnly(bool Value);

  // Opens the file on Path + Filename.
  void Loaded() override;

private:
  void open();

  AnsiString FPath;
  std::unique_ptr<TIniFile> FIniFile;
  bool FOwnerOnly = false;
};
