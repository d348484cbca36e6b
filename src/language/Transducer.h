#pragma once
#include "platform/vcl/Strings.h"

// Word-to-key transducers. Every dictionary stores next to each word its key:
// the word passed through the transducer of the layout's predictor, so that a
// reduced keyboard's key sequence finds every word it can stand for. A key is
// always exactly as long as its word.

enum Tkeygenerators : unsigned char {
  mgNEUTRAL = 0, // the ordinary keyboard: the key is the lower-cased word
  mgT9 = 1,      // six-button keyboard: letters folded into six groups
  mgT9tk = 2,    // two-button keyboard: letters folded into two groups
};

class Ttransducebase {
public:
  virtual ~Ttransducebase() = default;
  virtual AnsiString transduce(const AnsiString& word) const = 0;
};

// Forwards to the transducer it holds (not owned).
class Ttransduceptrbased : public Ttransducebase {
public:
  AnsiString transduce(const AnsiString& word) const override;
  virtual const Ttransducebase* keygen2funptr(Tkeygenerators k) const = 0;

protected:
  const Ttransducebase* FHeld = nullptr;
};

// The program's transducer: holds the key function of one key generator.
class TtransduceLumivox final : public Ttransduceptrbased {
public:
  explicit TtransduceLumivox(Tkeygenerators k);
  const Ttransducebase* keygen2funptr(Tkeygenerators k) const override;
};

class Ttransducefunbase : public Ttransducebase {};

// Wraps a plain function from word to key.
class Ttransducefromoldfun final : public Ttransducefunbase {
public:
  using Function = AnsiString (*)(AnsiString);
  explicit Ttransducefromoldfun(Function f) : FFunction(f) {}
  AnsiString transduce(const AnsiString& word) const override { return FFunction(word); }

private:
  Function FFunction;
};

// The handle through which a dictionary reaches the transducer in force. It
// does not own the transducer: those are process-wide and live until the
// program ends, one per key generator.
//
// A component that computes keys makes its broker with the generator of the
// layout in force, at every load: the language component and the word
// predictor must be given the same KeyGenerator, or their keys differ.
class TTransducerBroker {
public:
  explicit TTransducerBroker(Tkeygenerators k);

  AnsiString Transduce(const AnsiString& word) const;
  Tkeygenerators keyGenerator() const { return FKeyGenerator; }

  // The process-wide transducer of k, made on first use.
  static const Ttransducebase* picktransducer(Tkeygenerators k);

private:
  const Ttransducebase* transducer = nullptr;
  Tkeygenerators FKeyGenerator;
};

// The key functions, and the letter groupings behind them. The groupings only
// know lower-case letters and copy every other byte unchanged.
AnsiString keyneutral(AnsiString word);
AnsiString keyt9(AnsiString word);
AnsiString keyt9tk(AnsiString word);
AnsiString t9groups(const AnsiString& s);
AnsiString t9tkgroups(const AnsiString& s);
