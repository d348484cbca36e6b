/*
 * Keeps one process-wide speech engine, made on first need from the installed factory, and speaks
 * text through it wrapped in rate and pitch markup. The slot remembers whether it is paused,
 * because speaking and stopping both have to lift a pause first. Unlike the other slot it has no
 * callback: the end of speech is found by polling SAPI5Speaking. Names and text are converted
 * between the ANSI code page and the engine's UTF-8 on the way.
 */
#include "speech/SAPI5unit.h"

#include "platform/os/CodePage.h"
#include "speech/SpeechEngine.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <utility>

namespace {

struct Sapi5State {
  std::unique_ptr<lumivox::SpeechEngine> engine;
  int rate = 0;
  int pitch = 0;
  bool paused = false;
  AnsiString currentName;
  std::vector<AnsiString> list;
  bool listBuilt = false;
};

Sapi5State& state()
{
  static Sapi5State S;
  return S;
}

lumivox::SpeechEngineFactory& factory()
{
  static lumivox::SpeechEngineFactory F; // none until the program installs its engines
  return F;
}

// Closes pitch before rate, the reverse of the order in which SpeakSAPI5 opens them; the two must
// be changed together.
const char* const kClosingMarkup = " </pitch> </rate>";

AnsiString fromEngine(const std::string& Utf8)
{
  return lumivox::utf8ToAnsi(Utf8, lumivox::ansiCodePage());
}

} // namespace

namespace lumivox {

SpeechEngineFactory setSapi5EngineFactory(SpeechEngineFactory Factory)
{
  return std::exchange(factory(), std::move(Factory));
}

void resetSapi5Slot()
{
  Sapi5State& S = state();
  if (S.engine)
    S.engine->close();
  S = Sapi5State{};
}

} // namespace lumivox

bool InitSAPI5()
{
  Sapi5State& S = state();
  if (S.engine)
    return true;
  if (!factory())
    return false;
  try {
    std::unique_ptr<lumivox::SpeechEngine> Engine = factory()();
    if (!Engine || !Engine->open())
      return false;
    // Stored only once it is open, so a failed attempt leaves the slot empty and the next call
    // tries again.
    S.engine = std::move(Engine);
  } catch (const std::exception&) {
    return false;
  }
  S.rate = 0;
  S.pitch = 0;
  return true;
}

bool SAPI5Available()
{
  return InitSAPI5();
}

bool SpeakSAPI5(const AnsiString& Text)
{
  if (!InitSAPI5())
    return false;
  Sapi5State& S = state();
  // Large enough for any two int values: 39 fixed characters, at most 11 for each number and the
  // terminator make 62.
  char Opening[96];
  std::snprintf(Opening, sizeof Opening, "<rate absspeed=\"%d\"> <pitch absmiddle=\"%d\">", S.rate,
                S.pitch);
  if (S.paused)
    ResumeSAPI5();
  const std::string Utf8 = lumivox::ansiToUtf8(Text, lumivox::ansiCodePage());
  // Only the text is escaped, so its special characters are read as text while the tags around it
  // still work as markup.
  return S.engine->speak(Opening + lumivox::escapeForMarkup(Utf8) + kClosingMarkup, true);
}

bool SAPI5Speaking()
{
  // Does not make an engine: without one nothing can be speaking.
  Sapi5State& S = state();
  return S.engine && S.engine->speaking();
}

void StopSAPI5()
{
  if (!InitSAPI5())
    return;
  Sapi5State& S = state();
  if (S.paused)
    ResumeSAPI5();
  S.engine->stop();
  for (int Poll = 0; Poll < lumivox::kEngineStopPolls && S.engine->speaking(); ++Poll)
    S.engine->pollPause();
}

void PauseSAPI5()
{
  if (!InitSAPI5())
    return;
  state().engine->pause();
  state().paused = true;
}

void ResumeSAPI5()
{
  if (!InitSAPI5())
    return;
  state().engine->resume();
  state().paused = false;
}

bool CloseSAPI5()
{
  if (!InitSAPI5())
    return false;
  Sapi5State& S = state();
  S.engine->close();
  S.engine.reset();
  return true;
}

std::vector<AnsiString> listvoicesSAPI5()
{
  Sapi5State& S = state();
  if (S.listBuilt)
    return S.list;
  S.listBuilt = true;
  if (!InitSAPI5())
    return S.list;
  for (const std::string& Name : S.engine->voices())
    S.list.push_back(fromEngine(Name));
  return S.list;
}

bool setvoiceSAPI5(const AnsiString& Name)
{
  if (!InitSAPI5())
    return false;
  Sapi5State& S = state();
  if (Name == S.currentName)
    return true;
  S.rate = 0;
  S.pitch = 0;
  // Voices are matched by their names as this slot lists them.
  for (const std::string& Voice : S.engine->voices()) {
    // The first voice of that name is taken, and the engine switches in place. The stored name
    // changes only after the engine has accepted the voice.
    if (fromEngine(Voice) != Name)
      continue;
    if (!S.engine->selectVoice(Voice))
      return false;
    S.currentName = Name;
    return true;
  }
  return false;
}

bool setlanguageSAPI5(const AnsiString& Code)
{
  if (!InitSAPI5())
    return false;
  Sapi5State& S = state();
  if (!S.engine->selectLanguage(Code))
    return false;
  // The engine chose the voice itself, so its name is read back. With a stale name, setvoiceSAPI5
  // could take the former voice for the current one and skip selecting it.
  S.currentName = fromEngine(S.engine->currentVoice());
  return true;
}

AnsiString currentvoiceSAPI5()
{
  if (!InitSAPI5())
    return {};
  Sapi5State& S = state();
  // Asks the engine each time and refreshes the stored name; an empty answer leaves that name as
  // it was.
  const std::string Name = S.engine->currentVoice();
  if (Name.empty())
    return {};
  S.currentName = fromEngine(Name);
  return S.currentName;
}
