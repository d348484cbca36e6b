#include "qw5/textentry/JapaneseText.h"

#include "platform/os/CodePage.h"
#include "platform/vcl/Assert.h"

#include <array>

// A broken rule stops with the rule as written and the place it broke.
#define REQUIRE_RULE(Holds, Rule)                                                                  \
  ((Holds) ? static_cast<void>(0) : ::lumivox::assertionFailed(Rule, __FILE__, __LINE__))

namespace {

constexpr int KanaCount = 163;

// Index -> Shift-JIS code, in the order the layouts number the kana.
constexpr std::array<unsigned short, KanaCount> Kana = {
    // あ い う え お, か … こ, さ … そ, た … と, な … の, は … ほ, ま … も, や ゆ よ, ら … ろ, わ
    // を ん
    0x82A0,
    0x82A2,
    0x82A4,
    0x82A6,
    0x82A8,
    0x82A9,
    0x82AB,
    0x82AD,
    0x82AF,
    0x82B1,
    0x82B3,
    0x82B5,
    0x82B7,
    0x82B9,
    0x82BB,
    0x82BD,
    0x82BF,
    0x82C2,
    0x82C4,
    0x82C6,
    0x82C8,
    0x82C9,
    0x82CA,
    0x82CB,
    0x82CC,
    0x82CD,
    0x82D0,
    0x82D3,
    0x82D6,
    0x82D9,
    0x82DC,
    0x82DD,
    0x82DE,
    0x82DF,
    0x82E0,
    0x82E2,
    0x82E4,
    0x82E6,
    0x82E7,
    0x82E8,
    0x82E9,
    0x82EA,
    0x82EB,
    0x82ED,
    0x82F0,
    0x82F1,
    // が … ど, ば … ぼ, ぱ … ぽ, ぁ ぃ ぅ ぇ ぉ っ ゃ ゅ ょ
    0x82AA,
    0x82AC,
    0x82AE,
    0x82B0,
    0x82B2,
    0x82B4,
    0x82B6,
    0x82B8,
    0x82BA,
    0x82BC,
    0x82BE,
    0x82C0,
    0x82C3,
    0x82C5,
    0x82C7,
    0x82CE,
    0x82D1,
    0x82D4,
    0x82D7,
    0x82DA,
    0x82CF,
    0x82D2,
    0x82D5,
    0x82D8,
    0x82DB,
    0x829F,
    0x82A1,
    0x82A3,
    0x82A5,
    0x82A7,
    0x82C1,
    0x82E1,
    0x82E3,
    0x82E5,
    // ア イ ウ ヴ エ オ, カ … コ, サ … ソ, タ … ト, ナ … ノ, ハ … ホ, マ … モ, ヤ ユ ヨ, ラ … ロ,
    // ワ ヲ ン
    0x8341,
    0x8343,
    0x8345,
    0x8394,
    0x8347,
    0x8349,
    0x834A,
    0x834C,
    0x834E,
    0x8350,
    0x8352,
    0x8354,
    0x8356,
    0x8358,
    0x835A,
    0x835C,
    0x835E,
    0x8360,
    0x8363,
    0x8365,
    0x8367,
    0x8369,
    0x836A,
    0x836B,
    0x836C,
    0x836D,
    0x836E,
    0x8371,
    0x8374,
    0x8377,
    0x837A,
    0x837D,
    0x837E,
    0x8380,
    0x8381,
    0x8382,
    0x8384,
    0x8386,
    0x8388,
    0x8389,
    0x838A,
    0x838B,
    0x838C,
    0x838D,
    0x838F,
    0x8392,
    0x8393,
    // ガ … ド, バ … ボ, パ … ポ, ァ ィ ゥ ェ ォ ッ ャ ュ ョ
    0x834B,
    0x834D,
    0x834F,
    0x8351,
    0x8353,
    0x8355,
    0x8357,
    0x8359,
    0x835B,
    0x835D,
    0x835F,
    0x8361,
    0x8364,
    0x8366,
    0x8368,
    0x836F,
    0x8372,
    0x8375,
    0x8378,
    0x837B,
    0x8370,
    0x8373,
    0x8376,
    0x8379,
    0x837C,
    0x8340,
    0x8342,
    0x8344,
    0x8346,
    0x8348,
    0x8362,
    0x8383,
    0x8385,
    0x8387,
    // 、 。
    0x8141,
    0x8142,
};

// The voicing marks: a range of kana indexes and the range it pairs with.
struct AccentPair {
  int first, last, partner;
};
constexpr AccentPair HalfVoiced[] = {{25, 29, 66}, {106, 110, 147}};
constexpr AccentPair Voiced[] = {
    {5, 19, 46}, {25, 29, 61}, {82, 82, 83}, {86, 100, 127}, {106, 110, 142}};

template <std::size_t N> int partnerIn(const AccentPair (&Pairs)[N], int Index)
{
  for (const AccentPair& P : Pairs) {
    const int Span = P.last - P.first;
    if (Index >= P.first && Index <= P.last)
      return P.partner + (Index - P.first);
    if (Index >= P.partner && Index <= P.partner + Span)
      return P.first + (Index - P.partner);
  }
  return -1;
}

unsigned char byteAt(const AnsiString& S, int p)
{
  return static_cast<unsigned char>(S[std::size_t(p - 1)]);
}

// Whether the character holding byte p (1-based) starts at p - 1 and is two
// bytes long, found from the start of the text.
bool twoByteCharEndsAt(const AnsiString& Text, int p)
{
  if (p < 2)
    return false;
  const std::size_t Start = lumivox::charStartOf(Text, std::size_t(p - 1), lumivox::CP_SHIFTJIS);
  return Start == std::size_t(p - 2);
}

} // namespace

bool IsDoubleByteCharAt(const AnsiString& Text, int p)
{
  REQUIRE_RULE(p <= static_cast<int>(Text.size()), "pos<=Text.Length()");
  return p > 1 && twoByteCharEndsAt(Text, p);
}

bool GetDoubleByteCharAt(const AnsiString& Text, int p, unsigned& Code)
{
  REQUIRE_RULE(p <= static_cast<int>(Text.size()), "pos<=Text.Length()");
  if (p <= 1 || !twoByteCharEndsAt(Text, p))
    return false;
  Code = MakeCode(byteAt(Text, p - 1), byteAt(Text, p));
  return true;
}

AnsiString DeleteDoubleByteChar(const AnsiString& S, int p)
{
  REQUIRE_RULE(p <= static_cast<int>(S.size()), "p<=S.Length()");
  REQUIRE_RULE(p > 1, "p>1");
  const AnsiString First = S.substr(0, std::size_t(p - 2));
  const AnsiString Rest = S.substr(std::size_t(p));
  REQUIRE_RULE(First.size() + Rest.size() == S.size() - 2,
               "first.Length()+rest.Length()==S.Length()-2");
  return First + Rest;
}

unsigned MakeCode(unsigned High, unsigned Low)
{
  return (High * 256u + Low) & 0xFFFFu;
}

AnsiString TwoCharString(char a, char b)
{
  return AnsiString{a, b};
}

AnsiString CodeToString(unsigned c)
{
  REQUIRE_RULE(c > 127, "c>127");
  const unsigned Msb = c / 256u;
  REQUIRE_RULE(Msb < 256, "msb<256");
  const AnsiString Res = TwoCharString(static_cast<char>(Msb), static_cast<char>(c % 256u));
  REQUIRE_RULE(Res.size() == 2, "res.Length()==2");
  return Res;
}

unsigned StringToCode(const AnsiString& s)
{
  REQUIRE_RULE(s.size() == 2, "s.Length()==2");
  return MakeCode(static_cast<unsigned char>(s[0]), static_cast<unsigned char>(s[1]));
}

AnsiString KanaToString(int Index)
{
  if (Index < 0 || Index >= KanaCount)
    REQUIRE_RULE(false, "false");
  return CodeToString(Kana[std::size_t(Index)]);
}

unsigned KanaToCode(int Index)
{
  return StringToCode(KanaToString(Index));
}

int StringToKana(const AnsiString& s)
{
  REQUIRE_RULE(s.size() == 2, "s.Length()==2");
  const auto Lead = static_cast<unsigned char>(s[0]);
  const auto Trail = static_cast<unsigned char>(s[1]);
  if (Lead == 0x81)
    return Trail == 0x41 ? 161 : Trail == 0x42 ? 162 : KanaNone;
  if (Lead != 0x82 && Lead != 0x83)
    return KanaNone;
  const unsigned Code = MakeCode(Lead, Trail);
  for (int i = 0; i < KanaCount; ++i)
    if (Kana[std::size_t(i)] == Code)
      return i;
  return KanaNone;
}

AnsiString GetKanaVariant(unsigned Code, int Accent)
{
  if (Code < 256)
    return AnsiString(); // a one-byte character has no voicing mark
  const int Index = StringToKana(CodeToString(Code));
  if (Index == KanaNone)
    return AnsiString();
  int Partner = -1;
  if (Accent == 0)
    Partner = partnerIn(HalfVoiced, Index);
  else if (Accent == 1)
    Partner = partnerIn(Voiced, Index);
  return Partner < 0 ? AnsiString() : KanaToString(Partner);
}

bool StepBackChar(const AnsiString& Text, int& p, unsigned& Code)
{
  REQUIRE_RULE(p <= static_cast<int>(Text.size()), "pos<=Text.Length()");
  REQUIRE_RULE(p >= 0, "pos>=0");
  if (p == 0)
    return false;
  if (p == 1 || !twoByteCharEndsAt(Text, p)) {
    Code = byteAt(Text, p);
    p -= 1;
  } else {
    Code = MakeCode(byteAt(Text, p - 1), byteAt(Text, p));
    p -= 2;
  }
  return true;
}

bool CollectSentenceBack(const AnsiString& Text, int& p, std::list<unsigned>& l)
{
  REQUIRE_RULE(l.empty(), "l.empty()");
  for (;;) {
    int q = p;
    unsigned Code = 0;
    if (!StepBackChar(Text, q, Code) || Code == JapaneseFullStop || Code == '?')
      break;
    l.push_front(Code);
    p = q;
  }
  return !l.empty();
}

bool GetPreviousSentence(const AnsiString& Text, int& p, AnsiString& Sentence)
{
  REQUIRE_RULE(Sentence.empty(), "s.IsEmpty()");
  std::list<unsigned> Codes;
  if (!CollectSentenceBack(Text, p, Codes))
    return false;
  for (unsigned Code : Codes) {
    // One-byte characters (half-width katakana too) stay one byte: no zero
    // byte may reach the voice.
    if (Code >= 256)
      Sentence += CodeToString(Code);
    else
      Sentence += static_cast<char>(Code);
  }
  return true;
}

bool sentenceBeforeCaret(const AnsiString& Text, int Caret, AnsiString& Sentence)
{
  if (Caret < 0 || Caret > static_cast<int>(Text.size()))
    return false;
  // One whole character back, not two bytes: before an ASCII or half-width
  // character two bytes back would be the middle of a kana.
  int p = Caret;
  unsigned Code = 0;
  if (!StepBackChar(Text, p, Code) || p <= 0)
    return false;
  Sentence.clear();
  return GetPreviousSentence(Text, p, Sentence);
}
