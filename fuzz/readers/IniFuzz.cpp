#include "FuzzFile.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/IniFiles.h"

// The settings file: every section and key read back, one value written
// through (the write keeps the other lines as they were).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
  static const bool Ready = workInFuzzFolder();
  (void)Ready;
  const auto Path = fuzzFile("Qw5.ini", Data, Size);
  try {
    TIniFile Ini(Path.string());
    TStringList Sections;
    Ini.ReadSections(Sections);
    for (int I = 0; I < Sections.Count() && I < 50; ++I) {
      TStringList Keys;
      Ini.ReadSection(Sections[I], Keys);
      for (int K = 0; K < Keys.Count() && K < 50; ++K)
        Ini.ReadString(Sections[I], Keys[K], "");
    }
    Ini.ReadInteger("General", "DwellTime", 0);
    Ini.WriteString("General", "DwellTime", "700");
    if (Ini.ReadString("General", "DwellTime", "") != "700")
      __builtin_trap(); // what is written reads back
  } catch (const Exception&) {
    // a file that cannot be read or written is an error, not a crash
  }
  return 0;
}
