/*
 * Checks the readers that turn Japanese entries, a dictd index and HTML pages into plain words and
 * paragraphs. Kana spelling is tested as a round trip: the romaji is typed into the input method's
 * own table, which must give the same kana back. The expected lists fix the order of results as
 * well as their content.
 */
#include "tools/langbuild/LanguageSources.h"

#include "platform/ime/TableEngine.h"
#include "platform/os/CodePage.h"

#include <gtest/gtest.h>

#include <iconv.h>
#include <string>
#include <vector>

namespace {

using lumivox::fromUtf8;

std::string toEucJp(const std::string& utf8)
{
  iconv_t cd = iconv_open("EUC-JP", "UTF-8");
  EXPECT_NE(cd, reinterpret_cast<iconv_t>(-1));
  // iconv takes a non-const input pointer and advances it, hence the copy and the separate
  // pointers; outLeft ends as the unused tail that resize cuts off.
  std::string in = utf8, out(utf8.size() * 2 + 8, '\0');
  char* inp = in.data();
  char* outp = out.data();
  std::size_t inLeft = in.size(), outLeft = out.size();
  EXPECT_NE(iconv(cd, &inp, &inLeft, &outp, &outLeft), static_cast<std::size_t>(-1));
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

// Full-width katakana of hiragana, as the input method's candidate shows it.
WideString katakana(WideString s)
{
  // The two kana blocks lie 0x60 apart: か U+304B becomes カ U+30AB. Katakana and the long mark ー
  // fall outside the range and stay unchanged.
  for (char16_t& c : s)
    if (c >= u'ぁ' && c <= u'ゔ')
      c = static_cast<char16_t>(c + 0x60);
  return s;
}

TEST(KanaToRomaji, SpellsWhatTheInputMethodsTableTurnsBackIntoTheSameKana)
{
  struct Row {
    const char* kana;
    const char* romaji;
  };
  // The doubled n in honnya keeps ん apart from や, since honya would read ほにゃ. An x spells a small
  // kana by itself, as in fu and xa for ファ.
  const Row Rows[] = {
      {"かんじ", "kanji"},     {"きって", "kitte"},
      {"まっちゃ", "maccha"},  {"しゃしん", "shashin"},
      {"ほんや", "honnya"},    {"げんいん", "gennin"},
      {"ちゅうい", "chuui"},   {"じゃま", "jama"},
      {"つづく", "tsuduku"},   {"ふじ", "fuji"},
      {"をかし", "wokashi"},   {"コーヒー", "ko-hi-"},
      {"ファイル", "fuxairu"}, {"ヴァイオリン", "vuxaiorin"},
      {"きゃく", "kyaku"},     {"りょこう", "ryokou"},
      {"ぢゃ", "dixya"},       {"ほん", "hon"},
  };
  const lumivox::ime::RomajiTableEngine Table({});
  for (const Row& r : Rows) {
    SCOPED_TRACE(r.kana);
    const std::string Romaji = lumivox::kanaToRomaji(fromUtf8(r.kana));
    EXPECT_EQ(Romaji, r.romaji);
    AnsiString Reading;
    // The reading so far is passed back in with each key. A closing n could still begin na or ni,
    // so the reading is finished before it is compared.
    for (char c : Romaji)
      Reading = Table.appendTyped(Reading, c);
    Reading = Table.finishReading(Reading);
    EXPECT_EQ(lumivox::toUtf8(lumivox::toWide(Table.katakana(Reading), lumivox::CP_SHIFTJIS)),
              lumivox::toUtf8(katakana(fromUtf8(r.kana))));
  }
}

// Nothing partial comes back: かっ gives an empty string rather than ka, as っ has no consonant after
// it to double.
TEST(KanaToRomaji, AWordWithAnythingTheTableCannotSpellGivesNothing)
{
  for (const char* Word :
       {"漢字", "っ", "かっ", "っあ", "ーい", "ヶ月", "ゐる", "abc", "か・き", ""}) {
    SCOPED_TRACE(Word);
    EXPECT_EQ(lumivox::kanaToRomaji(fromUtf8(Word)), "");
  }
}

TEST(EdictCommonRomaji, TakesTheFirstReadingOfEachCommonEntryOnce)
{
  // The heading line contains (P) too, yet yields nothing, having no kana. The mark inside the
  // brackets of 今日 must be cut off to leave kyou.
  const std::string Edict =
      "　？？？ /EDICT, EDICT_SUB(P), EDICT2 Japanese-English Electronic Dictionary Files/\n"
      "漢字 [かんじ] /(n) Chinese characters/kanji/(P)/\n"
      "幹事 [かんじ] /(n) manager/(P)/\n"              // the same reading again
      "珍字 [ちんじ] /(n) rare character/\n"           // not common
      "ありがとう /(int) thank you/(P)/\n"             // kana only, no brackets
      "今日 [きょう(P);こんにち(P)] /(n) today/(P)/\n" // the first of two readings
      "ヶ月 [かげつ] /(suf) months/(P)/\n"             // the reading is what counts
      "ＡＢＣ /(n) ABC/(P)/\n";                        // no kana at all
  EXPECT_EQ(lumivox::edictCommonRomaji(toEucJp(Edict)),
            (std::vector<std::string>{"kanji", "arigatou", "kyou", "kagetsu"}));
}

TEST(DictdHeadwords, AreTheIndexsFirstColumnsWithoutTheDatabasesOwnEntries)
{
  // Covers a CRLF ending, an empty line and a last line without a newline as well.
  const std::string Index = "00databasealphabet\tR6yt\tBN\n00databaseinfo\tc\tRA\n"
                            "alavirta\t4nS\tBX\r\nälykäs\t5aa\tB1\n\nöljy\t6bb\tC2";
  EXPECT_EQ(lumivox::dictdHeadwords(Index),
            (std::vector<std::string>{"alavirta", "älykäs", "öljy"}));
}

TEST(HtmlParagraphs, GivesTheTextOfEachBlockWithoutTagsScriptsOrTheHead)
{
  // Paragraph tags inside the comment and the script must not open a block. Numeric references
  // come in decimal and hex, 228 being ä and F6 ö, while an unknown entity stays as written.
  const std::string Page =
      "<html><head><title>Otsikko</title><style>p { color: red }</style></head>\n"
      "<body><h1>Luku 1. Aloitus</h1>\n"
      "<p>Tämä <b>opas</b>\n   kuvaa <a href=\"x.html\">aptituden</a>&nbsp;toiminnot &amp; "
      "asetukset.</p><!-- <p>piilossa</p> -->\n"
      "<script>var p = '<p>ei tekstiä</p>';</script>"
      "<ul><li>yksi &#228;&#x00F6;</li><li>kaksi &bogus; &lt;3</li></ul>"
      "rivi<br>toinen rivi</body></html>";
  EXPECT_EQ(lumivox::htmlParagraphs(Page),
            (std::vector<std::string>{"Luku 1. Aloitus",
                                      "Tämä opas kuvaa aptituden toiminnot & asetukset.", "yksi äö",
                                      "kaksi &bogus; <3", "rivi", "toinen rivi"}));
}

} // namespace
