#pragma once
#include "platform/vcl/Strings.h"

#include <map>
#include <vector>

// The six-key ambiguous keyboard: which of the six letter keys (0..5, the
// grid's B2 C2 D2 / B3 C3 D3) each of the six likeliest letters goes on.
// Every character has a home key, so a letter tends to show in the same
// place; the search keeps as many of the likeliest letters at home as it can.

using Tpositions = std::vector<int>;                // keys
using Tletterposmap = std::map<unsigned char, int>; // character -> key

// The one-time set-up of the home keys; later calls return at once.
void InitProbKeyboard();

// The home keys as they stand (a letter that had none gains key 0 when it
// is first placed).
const Tletterposmap& HomeKeys();

// Six ranked letters, best first, all different, onto the six keys.
// CurrentKey (-1..5) is the key being looked at: the likeliest letter never
// goes there. Result holds six entries, one a key.
void PlaceLettersOnKeys(const AnsiString& Letters, int CurrentKey, Tletterposmap& Result);

// The search behind PlaceLettersOnKeys: every assignment of the six letters
// to the six keys; the first with the highest total wins. Returns that total.
int FindBestConfiguration(const AnsiString& Letters, int CurrentKey, Tletterposmap& Result);

// One line of "Letterposlog.txt": the letters of key 0, 1, ... 5, each
// followed by a space.
void LogLetterPositions(const Tletterposmap& Map);
