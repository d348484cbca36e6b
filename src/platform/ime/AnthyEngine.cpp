/*
 * Cuts a Japanese reading into clauses and lists the words for one clause by asking the Anthy
 * library; typing, display and kana forms come from the romaji table engine it derives from. Both
 * queries load the reading into one shared Anthy context and then read the result back, so a query
 * replaces what the last one left there. Anthy counts in shown characters while callers count in
 * reading bytes, and unitEnds maps one to the other.
 */
#include "platform/ime/AnthyEngine.h"

#ifdef LUMIVOX_HAVE_ANTHY

#include "platform/ime/TableEngine.h"
#include "platform/os/CodePage.h"

#include <anthy/anthy.h>

#include <algorithm>

namespace lumivox::ime {
namespace {

// Owns its context. The const methods still change what the context holds, so two queries on one
// engine must not overlap.
class AnthyEngine : public RomajiTableEngine {
public:
  explicit AnthyEngine(anthy_context_t context) : RomajiTableEngine({}), m_context(context) {}
  ~AnthyEngine() override { anthy_release_context(m_context); }
  AnthyEngine(const AnthyEngine&) = delete;
  AnthyEngine& operator=(const AnthyEngine&) = delete;

  // Adds up Anthy's clause lengths and looks each total up in unitEnds. With a voiced kana (two
  // bytes) and a plain one (one byte), the units end at 2 and 3; two clauses of one character each
  // then give 0, 2, 3.
  std::vector<std::size_t> segment(const AnsiString& reading) const override
  {
    const auto units = unitEnds(reading);
    std::vector<std::size_t> bounds{0};
    if (reading.empty() || !setString(reading))
      return {0, reading.size()};
    anthy_conv_stat stat{};
    anthy_get_stat(m_context, &stat);
    std::size_t chars = 0;
    for (int s = 0; s < stat.nr_segment; ++s) {
      anthy_segment_stat seg{};
      anthy_get_segment_stat(m_context, s, &seg);
      chars += static_cast<std::size_t>(std::max(seg.seg_len, 0));
      if (chars == 0 || chars > units.size())
        return {0, reading.size()}; // Anthy counted otherwise: one clause is safe
      const std::size_t end = units[chars - 1];
      if (end > bounds.back() && isBoundary(reading, end))
        bounds.push_back(end);
    }
    // Covers a tail that Anthy's clauses left out, as the last bound must be the reading's length.
    if (bounds.back() != reading.size())
      bounds.push_back(reading.size());
    return bounds;
  }

  std::vector<AnsiString> candidates(const AnsiString& reading) const override
  {
    std::vector<AnsiString> list;
    if (!reading.empty() && setString(reading)) {
      // One clause: the reading as a whole.
      const int total = static_cast<int>(unitEnds(reading).size());
      // Resizing can leave the first clause short of the whole, so its length is measured again on
      // each pass, for at most eight passes.
      for (int tries = 0; tries < 8; ++tries) {
        anthy_conv_stat stat{};
        anthy_get_stat(m_context, &stat);
        anthy_segment_stat seg{};
        anthy_get_segment_stat(m_context, 0, &seg);
        if (stat.nr_segment <= 1 || seg.seg_len >= total)
          break;
        // Takes a change in length, not a new length: 3 of 5 characters asks for 2 more.
        anthy_resize_segment(m_context, 0, total - seg.seg_len);
      }
      anthy_segment_stat seg{};
      anthy_get_segment_stat(m_context, 0, &seg);
      for (int i = 0; i < seg.nr_candidate; ++i) {
        char buf[512];
        if (anthy_get_segment(m_context, 0, i, buf, sizeof buf) < 0)
          continue;
        const AnsiString word = utf8ToAnsi(buf, codePage());
        // A word with a character Shift-JIS lacks cannot be offered.
        if (ansiToUtf8(word, codePage()) == buf &&
            std::find(list.begin(), list.end(), word) == list.end())
          list.push_back(word);
      }
    }
    // The kana forms come last, behind Anthy's words, and still fill the list when Anthy gives
    // nothing.
    for (const AnsiString& kana : RomajiTableEngine::candidates(reading))
      if (std::find(list.begin(), list.end(), kana) == list.end())
        list.push_back(kana);
    return list;
  }

private:
  bool setString(const AnsiString& reading) const
  {
    return anthy_set_string(m_context, ansiToUtf8(display(reading), codePage()).c_str()) == 0;
  }

  // Where each shown character of the reading ends, in reading bytes: a kana
  // and the voicing mark it takes are one character.
  std::vector<std::size_t> unitEnds(const AnsiString& reading) const
  {
    std::vector<std::size_t> ends;
    std::size_t i = 0;
    while (i < reading.size()) {
      std::size_t n = 1;
      // Two bytes join only if no clause may end between them and they show as one character.
      if (i + 1 < reading.size() && !isBoundary(reading, i + 1) &&
          toWide(display(reading.substr(i, 2)), codePage()).size() == 1)
        n = 2;
      i += n;
      ends.push_back(i);
    }
    return ends;
  }

  anthy_context_t m_context;
};

} // namespace

std::shared_ptr<const Engine> makeAnthyEngine()
{
  // Anthy starts once per process; a failed start is remembered and not tried again.
  static const bool started = anthy_init() == 0;
  if (!started)
    return nullptr;
  anthy_set_personality(""); // no learning: nothing is written to the user's files
  anthy_context_t context = anthy_create_context();
  if (!context)
    return nullptr;
  // Must match the UTF-8 that setString sends and candidates reads.
  anthy_context_set_encoding(context, ANTHY_UTF8_ENCODING);
  anthy_set_reconversion_mode(context, ANTHY_RECONVERT_DISABLE);
  return std::make_shared<AnthyEngine>(context);
}

} // namespace lumivox::ime

#else

namespace lumivox::ime {
std::shared_ptr<const Engine> makeAnthyEngine()
{
  return nullptr;
}
} // namespace lumivox::ime

#endif
