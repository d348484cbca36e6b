#pragma once
#include "platform/vcl/Strings.h"
#include "speech/Minidict.h"

#include <istream>

namespace lumivox {
// The highest recording number an index may name. A number above it is taken
// for damage: the table is sized by the highest number, and a damaged file
// must not decide how much memory the program asks for.
constexpr long kMaxRecordingNumber = 1000000;
} // namespace lumivox

// Reads word/number pairs until the token "#" or the end of the file into
// Table, over what it holds. A damaged file (a word without a number, a
// number that is not a number, 0 or less, or above kMaxRecordingNumber)
// leaves Table untouched, puts the reason in Error and returns false.
bool LoadWordIndex(Tminidict& Table, std::istream& In, AnsiString* Error = nullptr);

// The folder of recording i: "ord<first>-<last>" of the block of 500 that
// holds it, where block q runs from 500q (written q*500+1) to 500q+499.
AnsiString RecordingFolderName(long i);
