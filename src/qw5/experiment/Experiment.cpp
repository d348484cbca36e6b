/*
 * Parses a text manuscript into messages and sentences and hands them out in order. Load pulls
 * items through Read until the stream ends or a fault is set, and keeps them only if no fault came
 * up. Next and SkipSentences move one shared position, which GetSentences leaves alone.
 */
#include "qw5/experiment/Experiment.h"

namespace {

// Strips spaces, not tabs: in "  MESSAGE " the first kept index is 2 and the last 8, so 7
// characters remain.
AnsiString trimmed(const AnsiString& Line)
{
  const auto First = Line.find_first_not_of(' ');
  if (First == AnsiString::npos)
    return {};
  return Line.substr(First, Line.find_last_not_of(' ') - First + 1);
}

// One line without its end (LF, or CR LF from a file made on Windows).
bool readLine(std::istream& In, AnsiString& Line, int& LineNumber)
{
  if (!std::getline(In, Line))
    return false;
  if (!Line.empty() && Line.back() == '\r')
    Line.pop_back();
  ++LineNumber;
  return true;
}

} // namespace

// Kind is set before the text lines are read, so it can be nonzero after a false result; go by the
// return value.
bool Texperimentatom::Read(std::istream& In, int& LineNumber, std::string& Fault)
{
  *this = Texperimentatom();
  AnsiString Line;
  do {
    if (!readLine(In, Line, LineNumber))
      return false;
  } while (trimmed(Line).empty());
  const AnsiString Keyword = trimmed(Line);
  const auto next = [&](AnsiString& Into) {
    if (!readLine(In, Into, LineNumber)) {
      Fault = "the file ends inside the " + Keyword + " of line " + std::to_string(LineNumber);
      return false;
    }
    if (Into.size() > Texperiment::MaxLineLength) {
      Fault = "line " + std::to_string(LineNumber) + " is longer than " +
              std::to_string(Texperiment::MaxLineLength) + " characters";
      return false;
    }
    return true;
  };
  if (Keyword == "SENTENCE") {
    Kind = 2;
    return next(Sentence);
  }
  if (Keyword == "MESSAGE") {
    Kind = 1;
    return next(FirstLine) && next(SecondLine);
  }
  Fault = "line " + std::to_string(LineNumber) + " is neither SENTENCE nor MESSAGE: \"" +
          Keyword.substr(0, 40) + "\"";
  return false;
}

bool Texperiment::Load(std::istream& In, std::string& Fault)
{
  Fault.clear();
  if (!m_items.empty() || !In)
    return false;
  std::vector<Texperimentatom> Items;
  int LineNumber = 0;
  Texperimentatom Item;
  while (Item.Read(In, LineNumber, Fault))
    Items.push_back(Item);
  // Read returns false at the end of the stream and on a fault alike; Fault tells them apart.
  if (!Fault.empty() || Items.empty())
    return false;
  m_items = std::move(Items);
  m_position = 0;
  return true;
}

bool Texperiment::Next(Texperimentatom& Item)
{
  if (m_position >= m_items.size())
    return false;
  Item = m_items[m_position++];
  return true;
}

// Appends to List without clearing it.
bool Texperiment::GetSentences(std::vector<AnsiString>& List) const
{
  if (m_items.empty())
    return false;
  for (const Texperimentatom& Item : m_items)
    if (Item.Kind == 2)
      List.push_back(Item.Sentence);
  return true;
}

// Stops on sentence n, counted from 0: with sentence, message, sentence and n = 1, the first loop
// ends at position 1 and the second at 2.
bool Texperiment::SkipSentences(unsigned n)
{
  if (m_items.size() < n)
    return false;
  m_position = 0;
  for (unsigned Passed = 0; Passed < n && m_position < m_items.size(); ++m_position)
    if (m_items[m_position].Kind == 2)
      ++Passed;
  while (m_position < m_items.size() && m_items[m_position].Kind != 2)
    ++m_position;
  return m_position < m_items.size();
}
