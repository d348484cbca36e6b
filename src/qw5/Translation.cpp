#include "qw5/Translation.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <filesystem>

MyTranslation TheTranslation;
std::uint8_t UILanguage = 0;

namespace {

// The table's lines; CR LF and LF both end a line, as the table files come
// from either.
std::vector<WideString> splitLines(const WideString& Text)
{
  std::vector<WideString> Lines;
  WideString Line;
  for (std::size_t i = 0; i < Text.size(); ++i) {
    const char16_t C = Text[i];
    if (C == u'\r' || C == u'\n') {
      Lines.push_back(Line);
      Line.clear();
      if (C == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n')
        ++i;
    } else {
      Line.push_back(C);
    }
  }
  if (!Line.empty())
    Lines.push_back(Line);
  return Lines;
}

} // namespace

void MyTranslation::Load(Tlayoutlanguage Language, TWinControl*)
{
  const std::filesystem::path Wanted =
      lumivox::programDir() / "locale" / (lumivox::toUtf8(LanguageToString(Language)) + ".txt");
  const std::optional<std::filesystem::path> Found = lumivox::findExisting(Wanted);
  if (!Found)
    return;
  std::string Bytes;
  if (!lumivox::readFile(*Found, Bytes))
    return; // an unreadable table counts as a missing one: the old texts stay
  // Without a byte-order mark the table is taken as 8-bit text in the code
  // page in force.
  const std::vector<WideString> Lines =
      splitLines(lumivox::decodeTextFile(Bytes, lumivox::ansiCodePage()));
  m_texts.clear();
  m_count = static_cast<int>(Lines.size());
  for (const WideString& Line : Lines)
    if (!Line.empty())
      m_texts.push_back(Line.size() > 4 ? Line.substr(4) : WideString());
}

WideString MyTranslation::Get(int n, const WideString& Default) const
{
  if (n >= 1 && n <= textCount())
    return m_texts[static_cast<std::size_t>(n - 1)];
  return Default;
}

void SetTextLanguage(std::uint8_t Language)
{
  UILanguage = Language;
}

AnsiString PickText(const AnsiString& Danish, const AnsiString& English, const AnsiString& Japanese)
{
  if (UILanguage == 0)
    return Danish;
  if (UILanguage == 2)
    return Japanese;
  return English;
}
