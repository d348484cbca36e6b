#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

// A speech engine behind one of the voice's two engine slots: espeak-ng in
// the first, speech-dispatcher in the second; tests put a scripted engine in
// either. The slot layers (SAPI5unit, SAPI4unit) keep the state the system
// relies on (the voice list of the run, the current name, the busy flag); an
// engine only speaks.
namespace lumivox {

class SpeechEngine {
public:
  virtual ~SpeechEngine() = default;

  // Makes the engine ready to speak; false when it cannot be had now.
  virtual bool open() = 0;
  virtual void close() = 0;
  // Starts speaking Utf8 and returns at once, dropping whatever was still
  // queued. With markup the text holds speech markup (its own text escaped).
  virtual bool speak(const std::string& Utf8, bool Markup) = 0;
  // True while audio is queued or playing (also while paused).
  virtual bool speaking() = 0;
  // Drops all queued speech. The slot layer waits for silence, boundedly.
  virtual void stop() = 0;
  virtual void pause() = 0;
  virtual void resume() = 0;
  // The names of the voices the engine offers, in its order.
  virtual std::vector<std::string> voices() = 0;
  virtual bool selectVoice(const std::string& Name) = 0;
  // A voice of the language (its code: "fi", "ja", "cmn"); false, keeping the
  // voice in use, when the engine has none.
  virtual bool selectLanguage(const std::string&) { return false; }
  // The name of the voice in use, or empty.
  virtual std::string currentVoice() = 0;
  // Lets a moment pass between two polls of speaking() (about a millisecond).
  virtual void pollPause() {}

  // Engines that report the start and end of their audio call these, from
  // any thread; the slot layer hands them on to the GUI thread.
  std::function<void()> onAudioStart;
  std::function<void()> onAudioStop;
};

// How many times a stop polls the engine for silence (about a millisecond
// each) before it gives up: a stop never holds the program.
constexpr int kEngineStopPolls = 500;

using SpeechEngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

// The factories the slots create their engine with, on first use. Each
// returns the factory it replaces. An empty factory creates no engine.
SpeechEngineFactory setSapi5EngineFactory(SpeechEngineFactory Factory);
SpeechEngineFactory setSapi4EngineFactory(SpeechEngineFactory Factory);

// Puts espeak-ng in the first slot and speech-dispatcher in the second. Until
// then the slots have no engine, so a voice made in a test is silent and
// starts nothing.
void installSystemEngines();

// Forgets both slots' engines and the state of the run (voice lists, names,
// flags), as at program start. For tests.
void resetSpeechSlots();

// Speech markup is parsed from text handed in from outside (mail, web pages,
// documents): its "<", ">" and "&" are written as entities so that it is
// spoken, not obeyed.
std::string escapeForMarkup(const std::string& Text);

} // namespace lumivox
