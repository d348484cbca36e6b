#pragma once
#include "platform/vcl/Strings.h"

#include <list>

// Japanese text in the program's 8-bit strings: Shift-JIS (code page 932),
// ASCII and half-width katakana one byte, kana and kanji two, a lead byte and
// a trail byte. Positions are 1-based byte positions, 0 the place before the
// first byte; "the character ending at p" is bytes p - 1 and p.
//
// A trail byte can have the value of a lead byte, so no character boundary is
// ever found by looking back: every step back scans forward from the start.
//
// A code is a 16-bit value, lead byte high and trail byte low; a one-byte
// character is its own code (below 256). The 163 kana the Japanese layouts
// use are numbered 0..162 (hiragana, their voiced and small forms, the same
// for katakana with ヴ, then 、 and 。); 164 stands for any other character.

constexpr int KanaNone = 164;
constexpr unsigned JapaneseFullStop = 0x8142; // 。

// The two bytes ending at p form one character (p <= length).
bool IsDoubleByteCharAt(const AnsiString& Text, int p);
// The same, also giving its code; false for p <= 1.
bool GetDoubleByteCharAt(const AnsiString& Text, int p, unsigned& Code);
// The text without the two bytes ending at p (1 < p <= length).
AnsiString DeleteDoubleByteChar(const AnsiString& S, int p);

unsigned MakeCode(unsigned High, unsigned Low);
AnsiString TwoCharString(char a, char b);
// High byte, then low byte (c > 127); a code below 256 gives a zero byte first.
AnsiString CodeToString(unsigned c);
unsigned StringToCode(const AnsiString& s);

AnsiString KanaToString(int Index);
unsigned KanaToCode(int Index);
// The kana index of a two-byte string, or KanaNone.
int StringToKana(const AnsiString& s);
// The voiced or half-voiced partner of a kana (each pair works both ways), or
// an empty string. Accent is the button's jaBALL (0) or jaDOUBLESTROKE (1).
AnsiString GetKanaVariant(unsigned Code, int Accent);

// Steps back over the character ending at p: false at p = 0, else Code is
// that character's code and p stands before it.
bool StepBackChar(const AnsiString& Text, int& p, unsigned& Code);
// The codes of the sentence ending at p, back to the start of the text or to
// a 。 or "?" (not taken; p is left just after it). l must be empty.
bool CollectSentenceBack(const AnsiString& Text, int& p, std::list<unsigned>& l);
// That sentence as 8-bit text; Sentence must be empty. False when it is empty.
bool GetPreviousSentence(const AnsiString& Text, int& p, AnsiString& Sentence);

// The sentence before the one that ends at the caret: one character back from
// the caret (over that sentence's own 。), then back to the previous 。 or
// "?". False when there is none.
bool sentenceBeforeCaret(const AnsiString& Text, int Caret, AnsiString& Sentence);
