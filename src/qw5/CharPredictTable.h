#pragma once
#include "platform/vcl/Strings.h"

#include <vector>

// The character preview table: for a letter, the eight letters most likely
// to follow it, best first. It comes from the language folder's
// "charPredictTable.txt", or from the built-in English rows when the folder
// has none.

// One row: the letter and its eight followers.
struct PredictItem {
  // The row for ch with the first eight of Letters (callers give at least eight).
  PredictItem(char ch, const AnsiString& Letters);

  char ch;
  AnsiString next; // eight letters, best first
  int count = 8;
};

// The rows in the order they were loaded.
extern std::vector<PredictItem> CharPredictTable;

// Replaces the table with the rows of the file, or with the built-in English
// rows when the file does not exist. A row with fewer than eight letters is
// left out and noted in "Errorlog.txt"; the rows around it load.
void LoadCharPredictTable(const AnsiString& FileName);

// The eight followers of Letter from the first row whose letter is the same
// (A-Z compared as a-z); "fghytl" when no row is.
AnsiString PreviewRowLetters(char Letter);

// Six different letters for the six keys: those of Ranked in order, each
// once; when Ranked holds fewer than six different ones the rest come from
// "fghytl" and then from a to z. Two keys never show one letter.
AnsiString SixDistinctLetters(const AnsiString& Ranked);
