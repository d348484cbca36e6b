/*
 * Converts a pinyin reading through one Rime session held for the engine's life, while typing and
 * reading checks come from the pinyin table engine, built here over an empty dictionary. A
 * candidates call replays the whole reading into the session as keys, pages through the menu and
 * clears the composition again. makeRimeEngine sets the library up once per process, then opens a
 * session for the engine it returns. Built without Rime, it returns null.
 */
#include "platform/ime/RimeEngine.h"

#ifdef LUMIVOX_HAVE_RIME

#include "platform/ime/TableEngine.h"
#include "platform/os/CodePage.h"

#include <rime_api.h>

#include <algorithm>

namespace lumivox::ime {
namespace {

constexpr int kPageDown = 0xff56; // the X key symbol Rime pages with
constexpr int kMostPages = 8;

class RimeEngine : public PinyinTableEngine {
public:
  RimeEngine(RimeApi* api, RimeSessionId session)
      : PinyinTableEngine({}), m_api(api), m_session(session)
  {
  }
  // The engine owns the session; a copy would destroy it a second time, hence the deleted copies.
  ~RimeEngine() override { m_api->destroy_session(m_session); }
  RimeEngine(const RimeEngine&) = delete;
  RimeEngine& operator=(const RimeEngine&) = delete;

  std::vector<std::size_t> segment(const AnsiString& reading) const override
  {
    return {0, reading.size()};
  }

  // Const, yet it drives the shared session, so two calls on one engine must not overlap.
  std::vector<AnsiString> candidates(const AnsiString& reading) const override
  {
    std::vector<AnsiString> list;
    m_api->clear_composition(m_session);
    if (!reading.empty() && m_api->simulate_key_sequence(m_session, reading.c_str())) {
      for (int page = 0; page < kMostPages; ++page) {
        RIME_STRUCT(RimeContext, context);
        if (!m_api->get_context(m_session, &context))
          break;
        // Only words for the whole reading: one character per syllable.
        const std::size_t syllables = syllablesOf(context.composition.preedit);
        for (int i = 0; i < context.menu.num_candidates; ++i) {
          const std::string text =
              context.menu.candidates[i].text ? context.menu.candidates[i].text : "";
          const AnsiString word = utf8ToAnsi(text, codePage());
          // For "ni hao" the count is 2, so 你好 stays and 你 goes. The round trip drops words the
          // code page cannot hold, which would come back altered.
          if (fromUtf8(text).size() == syllables && ansiToUtf8(word, codePage()) == text &&
              std::find(list.begin(), list.end(), word) == list.end())
            list.push_back(word);
        }
        // Read before free_context, which releases the menu.
        const bool last = context.menu.is_last_page;
        m_api->free_context(&context);
        if (last || !m_api->process_key(m_session, kPageDown, 0))
          break;
      }
      m_api->clear_composition(m_session);
    }
    // The reading itself closes the list, so it is never empty, even when Rime offers nothing.
    if (std::find(list.begin(), list.end(), reading) == list.end())
      list.push_back(reading);
    return list;
  }

private:
  static std::size_t syllablesOf(const char* preedit)
  {
    std::size_t count = 0;
    bool inWord = false;
    for (const char* p = preedit ? preedit : ""; *p; ++p) {
      const bool letter = (*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z');
      // Counts where a run of letters begins; spaces and the bytes of Chinese characters end a
      // run.
      count += letter && !inWord;
      inWord = letter;
    }
    return count;
  }

  RimeApi* m_api;
  RimeSessionId m_session;
};

} // namespace

std::shared_ptr<const Engine> makeRimeEngine(const std::string& userDataDir)
{
  RimeApi* api = rime_get_api();
  if (!api)
    return nullptr;
  static const std::string folder = userDataDir; // Rime keeps the pointers
  static const bool started = [&] {
    RIME_STRUCT(RimeTraits, traits);
    traits.shared_data_dir = "/usr/share/rime-data";
    traits.user_data_dir = folder.c_str();
    traits.distribution_name = "Lumivox";
    traits.distribution_code_name = "lumivox";
    traits.distribution_version = "1";
    traits.app_name = "rime.lumivox";
    traits.min_log_level = 3; // fatal only: nothing on the console
    api->setup(&traits);
    api->initialize(&traits);
    // Waits for the schema build, so that the session below finds its schema ready; a first run
    // can block here.
    if (api->start_maintenance(False))
      api->join_maintenance_thread();
    return true;
  }();
  if (!started)
    return nullptr;
  const RimeSessionId session = api->create_session();
  if (!session)
    return nullptr;
  if (!api->select_schema(session, "luna_pinyin_simp")) {
    // No engine owns the session yet, so it is released by hand.
    api->destroy_session(session);
    return nullptr;
  }
  return std::make_shared<RimeEngine>(api, session);
}

} // namespace lumivox::ime

#else

namespace lumivox::ime {
std::shared_ptr<const Engine> makeRimeEngine(const std::string&)
{
  return nullptr;
}
} // namespace lumivox::ime

#endif
