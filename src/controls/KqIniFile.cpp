/*
 * Keeps one settings file bound to the program folder; SetPath and Loaded both end in open(),
 * which builds a new file object from the current path, name and owner-only flag.
 */
#include "controls/KqIniFile.h"

#include "platform/os/Files.h"

TKqIniFile::TKqIniFile(TComponent* AOwner) : TComponent(AOwner)
{
  SetPath(""); // a file object from the start, at first on no name
}

TKqIniFile::~TKqIniFile() = default;

void TKqIniFile::SetPath(const AnsiString& /*Value*/)
{
  FPath = lumivox::programDir().string();
  if (FPath.empty() || FPath.back() != '/')
    FPath += '/';
  open();
}

void TKqIniFile::SetOwnerOnly(bool Value)
{
  FOwnerOnly = Value;
  FIniFile->SetOwnerOnly(Value);
}

void TKqIniFile::Loaded()
{
  TComponent::Loaded();
  open();
}

void TKqIniFile::open()
{
  auto File = std::make_unique<TIniFile>(FPath + Filename);
  // The flag is carried over before the new object replaces the old one, so opening again does not
  // lose it.
  File->SetOwnerOnly(FOwnerOnly);
  FIniFile = std::move(File);
}
