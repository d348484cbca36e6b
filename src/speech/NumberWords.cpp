/*
 * Turns digit strings into the words the recorded voice can speak, and splits a decimal token into
 * its two runs of digits. For every language but "no", texttonumber hands the digits straight to
 * danish; Norwegian first goes through texttonumber_no, and danish then puts the digit groups left
 * in that text into words. Both converters strip leading zeros, cut the text by its length into a
 * leading part and a rest, and call themselves on shorter texts until nothing is left, so zero
 * reads as nothing. No state is kept between calls.
 */
#include "speech/NumberWords.h"

#include "controls/MyAssert.h"
#include "platform/vcl/SysUtils.h"

#include <algorithm>

namespace {

bool allDigits(const AnsiString& s)
{
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Trims, then drops leading zeros; a zero dropped from a text of exactly three
// digits asks for "og" (005 is read as "og fem").
AnsiString withoutLeadingZeros(AnsiString s, bool& og)
{
  s = Trim(s);
  while (!s.empty() && s[0] == '0') {
    if (s.size() == 3)
      og = true;
    s.erase(0, 1);
  }
  return Trim(s);
}

// Each word brings its own leading blank, so parts are joined without a separator. Entry 0 is
// empty because a zero is not spoken.
const char* const kSmall[20] = {"",        " et",      " to",     " tre",     " fire",
                                " fem",    " seks",    " syv",    " otte",    " ni",
                                " ti",     " elve",    " tolv",   " tretten", " fjorten",
                                " femten", " seksten", " sytten", " atten",   " nitten"};
// Indexed by the tens digit; entries 0 and 1 are not reached, as values below 20 come from kSmall.
const char* const kTens[10] = {"",           "",      " tyve",      " tredve", " fyrre",
                               " halvtreds", " tres", " halvfjers", " firs",   " halvfems"};

// Each recursive call gets fewer digits: 12045 splits into 12 and 045 and gives " tolv tusinde fem
// og fyrre". The og flag changes only values below 20.
AnsiString danish(AnsiString s, bool og)
{
  s = withoutLeadingZeros(s, og);
  if (s.empty())
    return "";
  if (!allDigits(s)) {
    MyAssert(false, "texttonumber: unreachable condition");
    return "";
  }
  const std::size_t n = s.size();
  if (n <= 2) {
    const int value = std::stoi(s);
    if (value < 20) {
      if (value == 1)
        return og ? " og en" : " et";
      return (og ? AnsiString(" og") : AnsiString()) + kSmall[value];
    }
    const int tens = value / 10;
    const int unit = value % 10;
    if (unit == 0)
      return kTens[tens];
    // Before "og" the unit 1 is "en", not the "et" of kSmall: 21 gives " en og tyve", 25 gives "
    // fem og tyve".
    if (unit == 1)
      return AnsiString(" en og") + kTens[tens];
    return danish(s.substr(1), false) + " og" + kTens[tens];
  }
  // The rest asks for og: 105 gives " et hundrede og fem", 125 " et hundrede fem og tyve", and 100
  // stops after " et hundrede".
  if (n == 3)
    return danish(s.substr(0, 1), false) + " hundrede" + danish(s.substr(1), true);
  if (n <= 6)
    return danish(s.substr(0, n - 3), false) + " tusinde" + danish(s.substr(n - 3), false);
  if (n <= 9) {
    if (n == 7 && s[0] == '1')
      return " en million" + danish(s.substr(1), false);
    return danish(s.substr(0, n - 6), false) + " millioner" + danish(s.substr(n - 6), false);
  }
  if (n <= 12) {
    if (n == 10 && s[0] == '1')
      return " en milliard" + danish(s.substr(1), false);
    return danish(s.substr(0, n - 9), false) + " milliarder" + danish(s.substr(n - 9), false);
  }
  return danish(s.substr(0, n - 9), false) + " milliarder " + danish(s.substr(n - 9), false);
}

} // namespace

// The output arguments are written only on success. "3,14" gives 3 and 14, "3." gives 3 and an
// empty fraction; ".5", "-5" and "1.000,5" are refused.
bool SplitNumber(const AnsiString& Token, AnsiString& IntegerPart, AnsiString& FractionPart)
{
  AnsiString integer;
  AnsiString fraction;
  bool separator = false;
  for (char c : Token) {
    if (c >= '0' && c <= '9') {
      (separator ? fraction : integer) += c;
    } else if ((c == '.' || c == ',') && !separator && !integer.empty()) {
      separator = true;
    } else {
      return false;
    }
  }
  if (integer.empty())
    return false;
  IntegerPart = integer;
  FractionPart = fraction;
  return true;
}

AnsiString OgPrefix(const AnsiString& S)
{
  return S.size() <= 2 ? " og " + S : S;
}

AnsiString texttonumber_no(AnsiString S)
{
  bool og = false;
  S = withoutLeadingZeros(S, og);
  if (S.empty())
    return "";
  if (!allDigits(S)) {
    MyAssert(false, "texttonumber_no: unreachable condition");
    return "";
  }
  const std::size_t n = S.size();
  // At most four digits reach stoi, so it cannot overflow. 1987 is kept whole as a year, while 350
  // goes on to become "300 og 50".
  if (n <= 4) {
    const int value = std::stoi(S);
    if ((value >= 1900 && value <= 2010) || value <= 100)
      return S;
  }
  if (n == 3)
    return S.substr(0, 1) + "00 og " + texttonumber_no(S.substr(1));
  if (n == 4)
    return S.substr(0, 1) + "000 og " + texttonumber_no(S.substr(1));
  if (n <= 6)
    return texttonumber_no(S.substr(0, n - 3)) + " tusen " +
           OgPrefix(texttonumber_no(S.substr(n - 3)));
  if (n <= 9) {
    if (n == 7 && S[0] == '1')
      return " en million " + texttonumber_no(S.substr(1));
    return texttonumber_no(S.substr(0, n - 6)) + " millioner " + texttonumber_no(S.substr(n - 6));
  }
  if (n <= 12) {
    if (n == 10 && S[0] == '1')
      return " en milliard" + texttonumber_no(S.substr(1));
    return texttonumber_no(S.substr(0, n - 9)) + " milliarder " + texttonumber_no(S.substr(n - 9));
  }
  return texttonumber_no(S.substr(0, n - 9)) + " milliarder " + texttonumber_no(S.substr(n - 9));
}

AnsiString texttonumber(const AnsiString& Language, AnsiString S, bool Og)
{
  if (LowerCase(Language) != "no")
    return danish(S, Og);
  // Norwegian keeps digit groups. Spoken as they stand, each group would be a
  // number again and be converted again without end: the recorded voice reads
  // them in its own words instead.
  const AnsiString text = texttonumber_no(S);
  // Each run of digits is replaced by its Danish words and the other characters are copied: "300
  // og 50" ends up as " tre hundrede og halvtreds".
  AnsiString words;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] >= '0' && text[i] <= '9') {
      std::size_t j = i;
      while (j < text.size() && text[j] >= '0' && text[j] <= '9')
        ++j;
      words += danish(text.substr(i, j - i), false);
      i = j;
    } else {
      words += text[i++];
    }
  }
  // The joined parts can hold doubled blanks. This pass keeps one blank at the front and one
  // between words; a text of blanks only becomes empty.
  AnsiString result;
  for (char c : words) {
    if (c == ' ' && (result.empty() || result.back() == ' '))
      continue;
    if (result.empty())
      result += ' ';
    result += c;
  }
  while (!result.empty() && result.back() == ' ')
    result.pop_back();
  return result;
}
