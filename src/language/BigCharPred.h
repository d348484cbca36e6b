#pragma once
#include "language/cmarkov.h"
#include "platform/vcl/Component.h"
#include "platform/vcl/Strings.h"

class TBigWordPred;

// Likely next letters at the caret: first those of the words the word
// predictor expects, then those of the letter model for the last three, two
// and one letters of the word being typed (a blank stands for its start),
// then the language's most frequent letters; each letter once.
class TBigCharPred : public TComponent {
public:
  explicit TBigCharPred(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

  AnsiString Path;                  // folder of "charpred.compressed" and "charset.txt"
  TBigWordPred* WordPred = nullptr; // asked first; not owned

  // Reads the letter model and the alphabet (the last non-empty line of
  // "charset.txt", or the default one). A missing model gives no letter
  // counts, logged.
  void Load();
  // Appends next-letter candidates to letters; what letters held stays first.
  void Predict(const AnsiString& text, unsigned pos, AnsiString& letters);

  Tcmarkov markov;
};
