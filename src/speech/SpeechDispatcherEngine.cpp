/*
 * Speaks through libspeechd, whose callbacks carry no user data, so the engine that opened last is
 * kept in one global pointer that the static callbacks look up under a lock. speak() records the
 * id of its message, and callbacks with a lower id are ignored as belonging to older speech. The
 * playing flag and that id are atomic because the caller and the library's thread both touch them.
 */
#include "speech/SpeechDispatcherEngine.h"

#include <libspeechd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace lumivox {
namespace {

class SpeechDispatcherEngine;

// libspeechd's callbacks carry no user data; one engine at a time receives them.
std::mutex ActiveLock;
SpeechDispatcherEngine* Active = nullptr;

class SpeechDispatcherEngine final : public SpeechEngine {
public:
  ~SpeechDispatcherEngine() override { close(); }

  bool open() override
  {
    if (m_connection)
      return true;
    char* Error = nullptr;
    m_connection = spd_open2("lumivox", "speech", nullptr, SPD_MODE_THREADED, nullptr, 1, &Error);
    // The library allocates the error text, and freeing a null pointer does nothing when there is
    // none.
    std::free(Error);
    if (!m_connection)
      return false;
    {
      std::lock_guard<std::mutex> Guard(ActiveLock);
      Active = this;
    }
    // The callbacks are in place before the notifications are switched on, so no event finds an
    // empty slot.
    m_connection->callback_begin = &SpeechDispatcherEngine::begun;
    m_connection->callback_end = &SpeechDispatcherEngine::ended;
    m_connection->callback_cancel = &SpeechDispatcherEngine::ended;
    spd_set_notification_on(m_connection, SPD_BEGIN);
    spd_set_notification_on(m_connection, SPD_END);
    spd_set_notification_on(m_connection, SPD_CANCEL);
    return true;
  }

  void close() override
  {
    if (!m_connection)
      return;
    {
      // Active is cleared first, so a late callback finds no engine. The lock is released before
      // spd_close, because a callback waiting for it could otherwise hold up the library's thread
      // while the connection closes.
      std::lock_guard<std::mutex> Guard(ActiveLock);
      if (Active == this)
        Active = nullptr;
    }
    spd_close(m_connection);
    m_connection = nullptr;
  }

  bool speak(const std::string& Utf8, bool /*Markup*/) override
  {
    if (!m_connection)
      return false;
    // Set before spd_say: a very short message may end on the library's thread before the call
    // returns, and setting the flag afterwards would leave it stuck at true.
    m_playing = true;
    const int Id = spd_say(m_connection, SPD_TEXT, Utf8.c_str());
    if (Id < 0) {
      m_playing = false;
      return false;
    }
    m_lastId = Id;
    return true;
  }

  bool speaking() override { return m_playing; }

  void stop() override
  {
    if (m_connection)
      spd_cancel(m_connection);
    m_playing = false;
  }

  void pause() override
  {
    if (m_connection)
      spd_pause(m_connection);
  }

  void resume() override
  {
    if (m_connection)
      spd_resume(m_connection);
  }

  std::vector<std::string> voices() override
  {
    std::vector<std::string> Names;
    if (!m_connection)
      return Names;
    SPDVoice** List = spd_list_synthesis_voices(m_connection);
    // The list ends with a null entry and may itself be null; voices without a name are left out.
    for (int i = 0; List && List[i]; ++i)
      if (List[i]->name)
        Names.emplace_back(List[i]->name);
    if (List)
      free_spd_voices(List);
    return Names;
  }

  bool selectVoice(const std::string& Name) override
  {
    if (!m_connection || spd_set_synthesis_voice(m_connection, Name.c_str()) != 0)
      return false;
    m_current = Name;
    return true;
  }

  std::string currentVoice() override { return m_current; }

  void pollPause() override { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

private:
  static void begun(size_t MsgId, size_t, SPDNotificationType)
  {
    // The handler runs with ActiveLock held, so it must not open or close an engine, which takes
    // the same lock.
    std::lock_guard<std::mutex> Guard(ActiveLock);
    if (Active && static_cast<long>(MsgId) >= Active->m_lastId && Active->onAudioStart)
      Active->onAudioStart();
  }

  // The end of an earlier message (cancelled for this one) is no end of this.
  static void ended(size_t MsgId, size_t, SPDNotificationType)
  {
    std::lock_guard<std::mutex> Guard(ActiveLock);
    // With m_lastId at 7, the end of message 6 is ignored. An id of 8 passes, since it may arrive
    // before speak() has stored it.
    if (!Active || static_cast<long>(MsgId) < Active->m_lastId)
      return;
    Active->m_playing = false;
    if (Active->onAudioStop)
      Active->onAudioStop();
  }

  SPDConnection* m_connection = nullptr;
  std::atomic<bool> m_playing{false};
  std::atomic<long> m_lastId{0};
  std::string m_current;
};

} // namespace

std::unique_ptr<SpeechEngine> makeSpeechDispatcherEngine()
{
  return std::make_unique<SpeechDispatcherEngine>();
}

} // namespace lumivox
