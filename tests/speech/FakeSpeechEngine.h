#pragma once
#include "speech/SpeechEngine.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace lumivox::test {

// What a scripted engine was asked, shared with the test after the slot took
// the engine itself.
struct EngineScript {
  bool opens = true;
  std::vector<std::string> voices{"Anna (female)", "Bo (male)"};
  std::vector<std::string> refusedVoices;          // selectVoice fails for these
  int speakingPolls = 0;                           // speaking() is true this many more times
  bool neverSilent = false;                        // speaking() is always true
  bool speaks = true;                              // speak() succeeds
  std::function<void(const std::string&)> onSpeak; // runs inside each speak()

  int created = 0;
  int closed = 0;
  int stops = 0;
  int pauses = 0;
  int resumes = 0;
  int polls = 0;
  std::vector<std::string> spoken;
  std::string current;
  // The engine made last, while it lives (to fire its audio notifications).
  SpeechEngine* live = nullptr;
};

class FakeSpeechEngine final : public SpeechEngine {
public:
  explicit FakeSpeechEngine(std::shared_ptr<EngineScript> Script) : m_script(std::move(Script))
  {
    ++m_script->created;
    m_script->live = this;
  }
  ~FakeSpeechEngine() override
  {
    if (m_script->live == this)
      m_script->live = nullptr;
  }
  bool open() override { return m_script->opens; }
  void close() override { ++m_script->closed; }
  bool speak(const std::string& Utf8, bool) override
  {
    if (!m_script->speaks)
      return false;
    m_script->spoken.push_back(Utf8);
    if (m_script->onSpeak)
      m_script->onSpeak(Utf8);
    return true;
  }
  bool speaking() override
  {
    ++m_script->polls;
    if (m_script->neverSilent)
      return true;
    if (m_script->speakingPolls > 0) {
      --m_script->speakingPolls;
      return true;
    }
    return false;
  }
  void stop() override { ++m_script->stops; }
  void pause() override { ++m_script->pauses; }
  void resume() override { ++m_script->resumes; }
  std::vector<std::string> voices() override { return m_script->voices; }
  bool selectVoice(const std::string& Name) override
  {
    for (const std::string& R : m_script->refusedVoices)
      if (R == Name)
        return false;
    m_script->current = Name;
    return true;
  }
  std::string currentVoice() override { return m_script->current; }

private:
  std::shared_ptr<EngineScript> m_script;
};

// Puts scripted engines in both slots for the life of the object, with the
// state of a fresh run.
class ScriptedSlots {
public:
  ScriptedSlots() : sapi5(std::make_shared<EngineScript>()), sapi4(std::make_shared<EngineScript>())
  {
    resetSpeechSlots();
    m_old5 = setSapi5EngineFactory([s = sapi5] { return std::make_unique<FakeSpeechEngine>(s); });
    m_old4 = setSapi4EngineFactory([s = sapi4] { return std::make_unique<FakeSpeechEngine>(s); });
  }
  ~ScriptedSlots()
  {
    resetSpeechSlots();
    setSapi5EngineFactory(m_old5);
    setSapi4EngineFactory(m_old4);
  }
  ScriptedSlots(const ScriptedSlots&) = delete;
  ScriptedSlots& operator=(const ScriptedSlots&) = delete;

  std::shared_ptr<EngineScript> sapi5;
  std::shared_ptr<EngineScript> sapi4;

private:
  SpeechEngineFactory m_old5;
  SpeechEngineFactory m_old4;
};

} // namespace lumivox::test
