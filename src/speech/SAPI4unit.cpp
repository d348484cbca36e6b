/*
 * Keeps one process-wide speech engine behind free functions, with its voice name, its voice list
 * and a callback for the end of audio. The engine's handlers only set two atomic flags; the
 * callback itself runs later, when SpeakSAPI4, SAPI4Speaking or setvoiceSAPI4 finds an end
 * pending. The program has to install a factory first, since without one no engine can be made and
 * the calls fail or do nothing. Changing the voice replaces the whole engine instead of altering
 * the running one.
 */
#include "speech/SAPI4unit.h"

#include "controls/ComponentLog.h"
#include "platform/os/CodePage.h"
#include "speech/SpeechDispatcherEngine.h"
#include "speech/SpeechEngine.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <memory>
#include <utility>

namespace {

struct Sapi4State {
  std::unique_ptr<lumivox::SpeechEngine> engine;
  AnsiString currentName;
  std::vector<AnsiString> list;
  bool listBuilt = false;
  std::function<void()> stopCallback;
};

Sapi4State& state()
{
  static Sapi4State S;
  return S;
}

// Written by the engine's thread, read on the GUI thread.
std::atomic<bool> Busy{false};
// Holds an end of audio until deliverStop takes it; several ends before that call count as one.
std::atomic<bool> StopPending{false};

lumivox::SpeechEngineFactory& factory()
{
  static lumivox::SpeechEngineFactory F; // none until the program installs its engines
  return F;
}

AnsiString fromEngine(const std::string& Utf8)
{
  return lumivox::utf8ToAnsi(Utf8, lumivox::ansiCodePage());
}

// The end of audio reported since the last call reaches the voice here, on
// the GUI thread.
void deliverStop()
{
  if (!StopPending.exchange(false))
    return;
  // The callback is copied before it runs, so it may install another one or start new speech
  // without destroying itself.
  if (auto Callback = state().stopCallback)
    Callback();
}

// Gives an opened engine or null; a missing factory, a failed open and a standard exception all
// come out as null.
std::unique_ptr<lumivox::SpeechEngine> createEngine()
{
  if (!factory())
    return nullptr;
  try {
    std::unique_ptr<lumivox::SpeechEngine> Engine = factory()();
    if (!Engine)
      return nullptr;
    // The handlers are set before open, so nothing reported from then on is missed. They touch
    // only the atomics, never the slot's state, which belongs to the GUI thread.
    Engine->onAudioStart = [] { Busy = true; };
    Engine->onAudioStop = [] {
      Busy = false;
      StopPending = true;
    };
    if (!Engine->open())
      return nullptr;
    return Engine;
  } catch (const std::exception&) {
    return nullptr;
  }
}

// An exception from close is swallowed, so the engine is released in either case.
void closeEngine(std::unique_ptr<lumivox::SpeechEngine>& Engine)
{
  if (!Engine)
    return;
  try {
    Engine->close();
  } catch (const std::exception&) {
  }
  Engine.reset();
}

} // namespace

namespace lumivox {

// Returns the former factory so that a caller can put it back. An engine already made stays in
// use.
SpeechEngineFactory setSapi4EngineFactory(SpeechEngineFactory Factory)
{
  return std::exchange(factory(), std::move(Factory));
}

// Also forgets the stop callback and the voice list, but keeps the factory. The flags are cleared
// after the close, so an end reported while closing is not delivered later.
void resetSapi4Slot()
{
  closeEngine(state().engine);
  state() = Sapi4State{};
  Busy = false;
  StopPending = false;
}

} // namespace lumivox

bool InitSAPI4()
{
  Sapi4State& S = state();
  if (S.engine)
    return true;
  S.engine = createEngine();
  return S.engine != nullptr;
}

bool SAPI4Available()
{
  return InitSAPI4();
}

bool SpeakSAPI4(const AnsiString& Text)
{
  // Must come before StopSAPI4, which clears the pending end: the previous reading's callback
  // would otherwise be lost.
  deliverStop();
  Sapi4State& S = state();
  if (!S.engine)
    return false;
  StopSAPI4();
  // Set before speak, so SAPI4Speaking is true at once and an end reported early is not
  // overwritten afterwards.
  Busy = true;
  const bool Ok = S.engine->speak(lumivox::ansiToUtf8(Text, lumivox::ansiCodePage()), false);
  if (!Ok)
    Busy = false;
  return Ok;
}

bool SAPI4Speaking()
{
  // Delivered first, so that when the callback starts another text the result already tells of
  // that one.
  deliverStop();
  return Busy;
}

void StopSAPI4()
{
  if (!SAPI4Available())
    return;
  Sapi4State& S = state();
  S.engine->stop();
  // The wait is bounded: an engine that goes on reporting speech cannot hold the caller for more
  // than kEngineStopPolls rounds.
  for (int Poll = 0; Poll < lumivox::kEngineStopPolls && S.engine->speaking(); ++Poll)
    S.engine->pollPause();
  Busy = false;
  // The stop we asked for is no end of a reading the voice still waits for.
  StopPending = false;
}

void PauseSAPI4()
{
  if (!InitSAPI4())
    return;
  state().engine->pause();
}

void ResumeSAPI4()
{
  if (!InitSAPI4())
    return;
  state().engine->resume();
}

bool CloseSAPI4()
{
  closeEngine(state().engine);
  return true;
}

std::vector<AnsiString> listvoicesSAPI4()
{
  Sapi4State& S = state();
  if (S.listBuilt)
    return S.list;
  // Set before the attempt, so the list is built once; a later call returns what this one
  // collected, even if that is nothing.
  S.listBuilt = true;
  if (!SAPI4Available())
    return S.list;
  try {
    for (const std::string& Name : S.engine->voices()) {
      const AnsiString Voice = fromEngine(Name);
      ComponentLog("Adding voice '" + Voice + "' to list of SAPI4 voices");
      S.list.push_back(Voice);
    }
  } catch (const std::exception&) {
    ComponentLog("Exception while performing NEXT on enumerator in listvoicesSAPI4");
  }
  return S.list;
}

bool setvoiceSAPI4(const AnsiString& Name)
{
  ComponentLog("Entering setvoiceSAPI4 for voice '" + Name + "'");
  deliverStop();
  Sapi4State& S = state();
  if (!InitSAPI4())
    return false;
  if (Name == S.currentName)
    return true;
  const std::vector<AnsiString> Voices = listvoicesSAPI4();
  if (std::find(Voices.begin(), Voices.end(), Name) == Voices.end())
    return false;
  // The new engine is made and given its voice beside the old one, which
  // goes only when the new one can speak: a failed selection keeps speech.
  std::unique_ptr<lumivox::SpeechEngine> Engine = createEngine();
  if (!Engine) {
    ComponentLog("Exception while creating new voice object in setvoiceSAPI4");
    return false;
  }
  bool Selected = false;
  try {
    ComponentLog("Entering GetGuid for voice '" + Name + "'");
    // Every voice of the name is looked at: of several, the last one is taken.
    const std::vector<std::string> Offered = Engine->voices();
    // Points into Offered, which must outlive the selection. Names are compared in the ANSI code
    // page, but the engine gets its own UTF-8 spelling back.
    const std::string* Found = nullptr;
    for (const std::string& Voice : Offered)
      if (fromEngine(Voice) == Name) {
        ComponentLog("VGUID for voice found in GetGuid");
        Found = &Voice;
      }
    Selected = Found && Engine->selectVoice(*Found);
  } catch (const std::exception&) {
    Selected = false;
  }
  if (!Selected) {
    ComponentLog("Exception while performing INIT on voice object for GUID for voice '" + Name +
                 "' in setvoiceSAPI4");
    closeEngine(Engine);
    return false;
  }
  // Ends that were pending on entry have been delivered; one caused by closing the old engine is
  // dropped with the flags.
  closeEngine(S.engine);
  Busy = false;
  StopPending = false;
  S.engine = std::move(Engine);
  S.currentName = Name;
  return true;
}

AnsiString CurrentVoiceSAPI4Name()
{
  if (!InitSAPI4())
    return {};
  Sapi4State& S = state();
  // The engine is asked only while no name is known; after that the stored name answers.
  if (!S.currentName.empty())
    return S.currentName;
  S.currentName = fromEngine(S.engine->currentVoice());
  return S.currentName;
}

void SetSAPI4StopCallback(std::function<void()> Callback)
{
  state().stopCallback = std::move(Callback);
}
