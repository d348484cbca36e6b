/*
 * Keeps a table of typing errors and their corrections, fills it from a text file and writes it
 * back. Loading takes the whole file into memory before parsing it, and saving builds the whole
 * text before touching the disk. Both sides of a pair and each looked-up word pass through the
 * charset of Language, so that must be set before loading or correcting.
 */
#include "controls/KqAutoCorrect.h"

#include "controls/MyAssert.h"
#include "language/LanguageChecks.h"
#include "platform/os/Files.h"
#include "platform/vcl/Assert.h"
#include "platform/vcl/SysUtils.h"

#include <istream>
#include <ostream>
#include <sstream>

TKqAutoCorrect::TKqAutoCorrect(TComponent* AOwner) : TComponent(AOwner) {}

const TKqLanguage& TKqAutoCorrect::lang() const
{
  LUMIVOX_ASSERT(Language != nullptr);
  return *Language;
}

void TKqAutoCorrect::Load()
{
  const AnsiString Name = FileName();
  std::string Bytes;
  // One retry after the handler had its chance to make the file: a folder
  // that cannot be written would otherwise keep the program here for good.
  if (!lumivox::readFile(lumivox::resolveForReading(Name), Bytes)) {
    LoadFailed(Name);
    // The name is resolved afresh because the handler may just have created the file.
    if (!lumivox::readFile(lumivox::resolveForReading(Name), Bytes)) {
      lumivox::language::appendToErrorLog("TKqAutoCorrect::Load - unable to open " + Name);
      return;
    }
  }
  std::istringstream In(Bytes);
  load(In);
  AfterLoad();
}

void TKqAutoCorrect::load(std::istream& In)
{
  const Tcharset& C = lang().charset;
  // Every read that finds nothing (the end of a file without "#") fails a
  // check, so loading always ends.
  for (;;) {
    MyAssert(!In.fail(), "TKqAutoCorrect::load - file is null");
    AnsiString Typo;
    In >> Typo;
    MyAssert(!Typo.empty(), "TKqAutoCorrect::load - read empty typo");
    if (Typo == "#")
      return;
    AnsiString Correction;
    In >> Correction;
    MyAssert(!Correction.empty(), "TKqAutoCorrect::load - read empty correction");
    MyAssert(Correction != "#", "TKqAutoCorrect::load - read # in correction, file is damaged?");
    // Lower-casing the key lets "Teh" and "teh" share one entry; the later pair in the file wins.
    FTable[C.lower(Typo)] = C.lower(Correction);
  }
}

void TKqAutoCorrect::save(std::ostream& Out) const
{
  for (const auto& [Typo, Correction] : FTable)
    Out << Typo << ' ' << Correction << "\r\n";
  // The closing "#" is what load() stops at; without it the next load would fail its check.
  Out << "#\r\n";
}

bool TKqAutoCorrect::Save()
{
  std::ostringstream Out;
  save(Out);
  try {
    lumivox::writeFileAtomic(lumivox::mapPath(FileName()), Out.str());
  } catch (const Exception& E) {
    lumivox::language::appendToErrorLog("TKqAutoCorrect::Save - " + E.Message);
    return false;
  }
  return true;
}

bool TKqAutoCorrect::correct(AnsiString& Word) const
{
  // Word is assigned only on a hit, so a miss leaves its letter case alone.
  const auto It = FTable.find(lang().charset.lower(Word));
  if (It == FTable.end())
    return false;
  Word = It->second;
  return true;
}

void TKqAutoCorrect::AfterLoad()
{
  if (OnAfterLoad)
    OnAfterLoad(this);
}

void TKqAutoCorrect::LoadFailed(const AnsiString& S)
{
  if (OnLoadFailed)
    OnLoadFailed(this, S);
}
