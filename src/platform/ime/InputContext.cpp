/*
 * Keeps one window's composition: a reading in the engine's code page, cut into clauses that each
 * carry an attribute and a chosen candidate. Keys and outside calls change the reading, conversion
 * splits it into clauses with candidates, and completion hands the resulting text to a sink. The
 * displayed text, offsets, attributes and caret are computed from the clauses on request, so they
 * follow each change. An engine is held only while the context is open, and the typing and
 * conversion steps depend on it.
 */
#include "platform/ime/InputContext.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Keys.h"

#include <algorithm>

namespace lumivox::ime {

InputContext::InputContext(HWND window) : m_window(window) {}

void InputContext::setOpen(bool open, std::shared_ptr<const Engine> engine)
{
  // The comparison must come before the engine is moved from. A reading is bytes in its engine's
  // code page, so it is dropped when the engine changes; reopening with the same engine keeps it.
  if (!open || engine != m_engine)
    cancel();
  m_open = open;
  m_engine = open ? std::move(engine) : nullptr;
}

int InputContext::codePage() const
{
  return m_engine ? m_engine->codePage() : ansiCodePage();
}

bool InputContext::converted() const
{
  // A selection of -1 marks a clause still shown as its reading; one clause with a chosen
  // candidate makes the whole composition count as converted.
  return std::any_of(m_clauses.begin(), m_clauses.end(),
                     [](const Clause& c) { return c.selected >= 0; });
}

AnsiString InputContext::clauseText(const Clause& c) const
{
  if (c.selected >= 0 && c.selected < static_cast<int>(c.candidates.size()))
    return c.candidates[std::size_t(c.selected)];
  // Without a chosen candidate the clause shows its slice of the reading, in the form the engine
  // displays it.
  const AnsiString part = m_reading.substr(c.start, c.end - c.start);
  return m_engine ? m_engine->display(part) : part;
}

AnsiString InputContext::composition() const
{
  AnsiString text;
  for (const Clause& c : m_clauses)
    text += clauseText(c);
  return text;
}

std::vector<DWORD> InputContext::readingClauses() const
{
  if (!composing())
    return {};
  std::vector<DWORD> offsets{0};
  for (const Clause& c : m_clauses)
    offsets.push_back(static_cast<DWORD>(c.end));
  return offsets;
}

std::vector<DWORD> InputContext::compositionClauses() const
{
  if (!composing())
    return {};
  // A running sum of displayed sizes, which can differ from the reading's offsets: clauses over
  // reading bytes 0-4 and 4-6 whose candidates take 2 bytes each give 0, 2, 4 here, but 0, 4, 6 in
  // readingClauses.
  std::vector<DWORD> offsets{0};
  for (const Clause& c : m_clauses)
    offsets.push_back(offsets.back() + static_cast<DWORD>(clauseText(c).size()));
  return offsets;
}

std::vector<BYTE> InputContext::readingAttributes() const
{
  std::vector<BYTE> attributes;
  for (const Clause& c : m_clauses)
    attributes.insert(attributes.end(), c.end - c.start, c.attribute);
  return attributes;
}

std::vector<BYTE> InputContext::compositionAttributes() const
{
  std::vector<BYTE> attributes;
  for (const Clause& c : m_clauses)
    attributes.insert(attributes.end(), clauseText(c).size(), c.attribute);
  return attributes;
}

DWORD InputContext::cursorPos() const
{
  // While typing, the caret stands at the end of the text; after a conversion it stands at the
  // start of the target clause, or at the end if there is no target.
  if (!converted())
    return static_cast<DWORD>(composition().size());
  const int target = targetClause();
  const auto clauses = compositionClauses();
  return target < 0 ? clauses.back() : clauses[std::size_t(target)];
}

// Puts the whole reading into one unconverted input clause, dropping earlier splits, candidates
// and the open list. An empty reading leaves no clauses, which is how cancel ends a composition.
void InputContext::restart(const AnsiString& reading)
{
  m_reading = reading;
  m_clauses.clear();
  m_candidatesOpen = false;
  if (!reading.empty())
    m_clauses.push_back(Clause{0, reading.size(), kAttrInput, {}, -1});
}

bool InputContext::setReading(const AnsiString& text)
{
  if (!m_open || !m_engine)
    return false;
  // The engine may refuse the text; the current composition is then left untouched.
  const auto reading = m_engine->readingOf(text);
  if (!reading)
    return false;
  restart(*reading);
  return true;
}

bool InputContext::convert()
{
  if (!m_engine || !composing())
    return false;
  // A repeated conversion only steps the target clause to its next candidate, wrapping round: with
  // three candidates, selection 2 goes to 0.
  if (converted()) {
    const int target = targetClause();
    if (target < 0)
      return false;
    Clause& c = m_clauses[std::size_t(target)];
    c.selected = (c.selected + 1) % static_cast<int>(c.candidates.size());
    return true;
  }
  // The reading is finished before it is segmented, because the clause bounds index into the
  // finished bytes. Bounds 0, 4, 6 make clauses 0-4, the target, and 4-6, each starting on its
  // first candidate.
  m_reading = m_engine->finishReading(m_reading);
  const auto bounds = m_engine->segment(m_reading);
  m_clauses.clear();
  for (std::size_t i = 0; i + 1 < bounds.size(); ++i) {
    Clause c{bounds[i], bounds[i + 1], i == 0 ? kAttrTargetConverted : kAttrConverted, {}, 0};
    c.candidates = m_engine->candidates(m_reading.substr(c.start, c.end - c.start));
    m_clauses.push_back(std::move(c));
  }
  return true;
}

bool InputContext::revert()
{
  if (!composing())
    return false;
  // The stored reading is the one convert finished, so reverting brings back that form and not
  // necessarily the one typed.
  restart(m_reading);
  return true;
}

void InputContext::cancel()
{
  restart(AnsiString());
}

bool InputContext::complete(const TypedTextSink& sink)
{
  if (!composing())
    return false;
  if (!converted() && m_engine)
    m_reading = m_engine->finishReading(m_reading);
  const AnsiString text = composition();
  // The control holds the ANSI code page in force: the bytes go over as
  // characters, never byte for byte.
  const int from = m_engine ? m_engine->codePage() : ansiCodePage();
  const AnsiString bytes = from == ansiCodePage() ? text : wideToAnsi(toWide(text, from));
  if (!sink || !sink(m_window, bytes))
    return false; // kept: the user's composition is not lost
  // The result is kept in the engine's code page, not in the converted bytes given to the sink,
  // and cancel leaves it in place.
  m_result = text;
  cancel();
  return true;
}

bool InputContext::changeAttributes(const std::vector<BYTE>& attributes)
{
  if (!composing() || attributes.size() != composition().size())
    return false;
  if (std::any_of(attributes.begin(), attributes.end(),
                  [](BYTE a) { return a > kAttrTargetNotConverted; }))
    return false;
  // One attribute byte comes per displayed byte, but a clause keeps only its first: with clauses
  // of 4 and 2 bytes, bytes 0 and 4 count.
  std::size_t at = 0;
  for (Clause& c : m_clauses) {
    c.attribute = attributes[at];
    at += clauseText(c).size();
  }
  return true;
}

bool InputContext::changeReadingClauses(const std::vector<DWORD>& given)
{
  if (!composing() || !m_engine || given.size() < 2 || given.front() != 0 ||
      given.back() != m_reading.size())
    return false;
  // A boundary inside a character moves on past it: a clause lengthened by one
  // byte onto a voiced kana takes its mark too, and one shortened into it
  // stays as it was, so the caller tries a byte further.
  std::vector<DWORD> offsets = given;
  for (DWORD& offset : offsets)
    while (offset < m_reading.size() && !m_engine->isBoundary(m_reading, offset))
      ++offset;
  // Moved boundaries can meet: with two-byte characters, 0, 3, 4, 6 becomes 0, 4, 4, 6, and the
  // empty clause makes the call fail before anything has changed.
  for (std::size_t i = 1; i < offsets.size(); ++i)
    if (offsets[i] <= offsets[i - 1])
      return false;
  const bool wasConverted = converted();
  std::vector<Clause> clauses;
  for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
    const std::size_t start = offsets[i];
    const std::size_t end = offsets[i + 1];
    auto same = std::find_if(m_clauses.begin(), m_clauses.end(),
                             [&](const Clause& c) { return c.start == start && c.end == end; });
    // A clause with unchanged bounds is copied whole, so the candidate chosen for it survives.
    if (same != m_clauses.end()) {
      clauses.push_back(*same);
      continue;
    }
    // A changed clause takes the attribute of the old clause it starts in; a
    // clause cut off behind a target is no target itself.
    auto holder = std::find_if(m_clauses.begin(), m_clauses.end(),
                               [&](const Clause& c) { return c.start <= start && start < c.end; });
    Clause c{start, end, holder != m_clauses.end() ? holder->attribute : kAttrInput, {}, -1};
    // Splitting a converted target 0-6 at 4 leaves 0-4 as the target and makes 4-6 merely
    // converted, so the split adds no second target.
    if (holder != m_clauses.end() && holder->start != start) {
      if (c.attribute == kAttrTargetConverted)
        c.attribute = kAttrConverted;
      else if (c.attribute == kAttrTargetNotConverted)
        c.attribute = kAttrInput;
    }
    if (wasConverted) {
      c.candidates = m_engine->candidates(m_reading.substr(start, end - start));
      c.selected = 0;
    }
    clauses.push_back(std::move(c));
  }
  m_clauses = std::move(clauses);
  m_candidatesOpen = false;
  return true;
}

int InputContext::targetClause() const
{
  for (std::size_t i = 0; i < m_clauses.size(); ++i)
    if (m_clauses[i].attribute == kAttrTargetConverted ||
        m_clauses[i].attribute == kAttrTargetNotConverted)
      return static_cast<int>(i);
  return -1;
}

bool InputContext::openCandidates()
{
  if (!converted() || targetClause() < 0)
    return false;
  m_candidatesOpen = true;
  return true;
}

bool InputContext::closeCandidates()
{
  const bool was = m_candidatesOpen;
  m_candidatesOpen = false;
  return was;
}

std::vector<AnsiString> InputContext::candidates() const
{
  const int target = targetClause();
  if (!converted() || target < 0)
    return {};
  return m_clauses[std::size_t(target)].candidates;
}

int InputContext::selectedCandidate() const
{
  const int target = targetClause();
  return converted() && target >= 0 ? std::max(0, m_clauses[std::size_t(target)].selected) : 0;
}

bool InputContext::selectCandidate(int index)
{
  const int target = targetClause();
  if (!m_candidatesOpen || target < 0)
    return false;
  Clause& c = m_clauses[std::size_t(target)];
  if (index < 0 || index >= static_cast<int>(c.candidates.size()))
    return false;
  c.selected = index;
  // Choosing a candidate also turns a target marked as not converted into a converted one.
  c.attribute = kAttrTargetConverted;
  return true;
}

void InputContext::moveTarget(bool forward)
{
  const int count = static_cast<int>(m_clauses.size());
  int target = targetClause();
  if (target < 0 || count < 2)
    return;
  m_clauses[std::size_t(target)].attribute = kAttrConverted;
  // Adding count - 1 steps back without going negative: from clause 0 of 3, (0 + 2) % 3 gives 2.
  target = (target + (forward ? 1 : count - 1)) % count;
  m_clauses[std::size_t(target)].attribute = kAttrTargetConverted;
  // The open list belonged to the clause just left.
  m_candidatesOpen = false;
}

void InputContext::typed(char c)
{
  // Needs an engine, which keyDown checks first. The engine returns the whole new reading, so it
  // may rewrite earlier bytes as well as append.
  restart(m_engine->appendTyped(m_reading, c));
}

void InputContext::backspace()
{
  // On a converted composition the first backspace only undoes the conversion; no character is
  // removed.
  if (converted()) {
    revert();
    return;
  }
  // Back one character: boundaries going backwards are found from the start.
  const std::size_t start = charStartOf(m_reading, m_reading.size() - 1, m_engine->codePage());
  std::size_t cut = start;
  // Moves the cut further back until the engine accepts it as a boundary, so a character and a
  // mark belonging to it go together. A cut at 0 ends the composition.
  while (cut > 0 && !m_engine->isBoundary(m_reading, cut))
    --cut;
  restart(m_reading.substr(0, cut));
}

// Answers whether the key was taken; a taken key must not reach the control.
bool InputContext::keyDown(WORD key, bool shift, const TypedTextSink& sink)
{
  if (!m_open || !m_engine)
    return false;
  char c = 0;
  if (key >= 'A' && key <= 'Z')
    c = static_cast<char>(shift ? key : key - 'A' + 'a');
  else if (key == VK_OEM_MINUS && !shift)
    c = '-';
  // Tried before the check for a composition, since the first accepted character is what starts
  // one.
  if (c != 0 && m_engine->takesChar(c)) {
    // Typing on after a conversion finishes it first, as the keyboard does.
    if (converted() && !complete(sink))
      return true;
    typed(c);
    return true;
  }
  if (!composing())
    return false;
  switch (key) {
  case VK_BACK:
    backspace();
    return true;
  case VK_ESCAPE:
    if (converted())
      revert();
    else
      cancel();
    return true;
  case VK_RETURN:
    complete(sink);
    // Taken even when the sink refuses, so no line break reaches the control while the composition
    // is kept.
    return true;
  case VK_SPACE:
    convert();
    return true;
  case VK_LEFT:
  case VK_RIGHT:
    if (converted())
      moveTarget(key == VK_RIGHT);
    return true;
  case VK_UP:
  case VK_DOWN:
    if (converted()) {
      const int target = targetClause();
      if (target >= 0) {
        Clause& cl = m_clauses[std::size_t(target)];
        const int n = static_cast<int>(cl.candidates.size());
        // Adding n - 1 steps back with wrapping: of three candidates, up from 0 selects 2. This
        // works whether or not the list is open.
        cl.selected = (cl.selected + (key == VK_DOWN ? 1 : n - 1)) % n;
      }
    }
    return true;
  default:
    return true; // nothing else reaches the control under a composition
  }
}

} // namespace lumivox::ime
