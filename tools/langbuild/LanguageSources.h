#pragma once
#include <string>
#include <string_view>
#include <vector>

// Readers for the Debian-packaged sources of the Finnish and Japanese
// folders, each giving UTF-8 text units or words for the model builder.
namespace lumivox {

// The text of an HTML page (UTF-8) as units: one per paragraph, list item,
// heading, table cell or preformatted block, tags removed, character
// references decoded and blanks run together. Scripts, styles and the head
// give nothing.
std::vector<std::string> htmlParagraphs(std::string_view html);

// The headwords of a dictd index ("headword<TAB>offset<TAB>length" a line),
// in file order, without the database's own entries ("00database...").
std::vector<std::string> dictdHeadwords(std::string_view index);

// A word of hiragana or katakana as the romaji the input method's table
// takes for it (Hepburn: shi, tsu, kya; a doubled consonant for the small
// tsu, "nn" for the syllabic n before a vowel or y, "-" for the long mark).
// Empty when the word holds anything else.
std::string kanaToRomaji(std::u16string_view kana);

// The readings of the common entries (those marked "(P)") of an EDICT file
// (EUC-JP: "KANJI [READING] /gloss/.../" or "READING /gloss/.../") as
// romaji, in file order, each once.
std::vector<std::string> edictCommonRomaji(std::string_view eucJp);

} // namespace lumivox
