#pragma once
#include "language/Transducer.h"
#include "language/charset.h"
#include "language/dict.h"

#include "platform/vcl/Component.h"

#include <functional>
#include <memory>
#include <vector>

// The language of the program: its character classes, its words with their
// numbers in two dictionaries under the key generator of the current layout,
// learning of new words, completion by spelling and by key, and the parsing
// of text into words and punctuation.
//
// The factory dictionary is Path\FactoryFile and is never written; the user
// dictionary is UserFile in the user folder (UserPath, else Path, else the
// current folder) and holds every word the user taught, with indexes above
// 1000000.
//
// Text positions are 1-based byte positions, 0 standing before the first
// byte. Shift-JIS text is never split: no byte of a two-byte character is a
// blank or a separator, so every token boundary falls between characters.
class TKqLanguage : public TComponent {
public:
  explicit TKqLanguage(TComponent* AOwner);
  ~TKqLanguage() override;

  // ---- Events ----------------------------------------------------------------
  TNotifyEvent OnAfterLoad;      // after a Load that read both files
  TLoadFailedEvent OnLoadFailed; // a dictionary file did not open (its path)

  // ---- Files -----------------------------------------------------------------
  AnsiString FactoryFile; // "data2.kq"
  AnsiString UserFile;    // "data6.kq"
  AnsiString Path;        // "."
  AnsiString UserPath;    // "."
  // The files as the design names them, with "\" between folder and name.
  AnsiString FactoryFileName() const;
  AnsiString UserFileName() const;

  // Only while there is no broker: before the first Load, or after clear or
  // initTranduce. Any other call is a programming error and stops.
  void setkeygenerator(Tkeygenerators k);
  Tkeygenerators KeyGenerator() const { return FKeyGenerator; }
  // The broker of the last Load; null after construction, clear and initTranduce.
  const TTransducerBroker* TransducerBroker() const { return FTransducerBroker.get(); }

  // Makes the broker for KeyGenerator and reads both dictionaries. A file that
  // does not open is reported through OnLoadFailed and tried once more (the
  // main window's handler creates it); if it still does not open it is
  // reported again and its dictionary stays empty. Damaged entries are left
  // out, written to "Errorlog.txt" and listed in loadProblems(). Never raises
  // for file trouble.
  void Load();
  const std::vector<AnsiString>& loadProblems() const { return m_loadProblems; }
  // Writes the user dictionary whole or not at all. A file that cannot be
  // written fails the check "TKqLanguage::Save() - unable to create output file";
  // a user file that Load found but could not read is never replaced (a
  // checked error too). Without a Load since construction or clear there is
  // nothing to save and the file is left alone.
  void Save();
  // Both dictionaries empty, the broker released.
  void clear();
  // Lets go of the broker so that the key generator can be set; the
  // dictionaries keep using it until the next clear or Load.
  void initTranduce();

  // ---- Lookups and learning ----------------------------------------------------
  // Word indexes: Dunknown, Ddelimiter, Dsentenceend, Dnumber or a dictionary's.
  // The empty word is in no dictionary and is never learned.

  // A digit anywhere, unless the last byte is a sentence end (2. and 12: are
  // no numbers).
  bool containsnumber(const AnsiString& word) const;
  // Dnumber for a number or "#"; else the word lower-cased, then capitalised,
  // in the factory dictionary, then in the user dictionary. NASA is found as
  // nasa or Nasa, never as NASA.
  int findwordnoadd(const AnsiString& word) const;
  // Dnumber for a number; else this exact spelling, factory first.
  int findwordnoaddwithcase(const AnsiString& word) const;
  // As findwordnoadd; an unknown word is learned, lower-cased, into the user
  // dictionary. A word the dictionary file cannot hold (one with a blank in
  // it) is not learned and gives Dunknown.
  int findwordoradd(const AnsiString& word);
  // Learns a word in its own spelling (a name): replaces the user
  // dictionary's lower-case entry under the same index, or adds it.
  int addorreplacewordwithcase(const AnsiString& word);
  // Whether the capitalised form (first byte upper, the rest lower) is known.
  bool isname(const AnsiString& word) const;
  void convertwordnoadd(const AnsiString& word, std::vector<int>& result) const;
  void convertwordandadd(const AnsiString& word, std::vector<int>& result);

  // ---- Completion ------------------------------------------------------------
  // Appends up to n words: the user dictionary's first, then the factory's.
  // Returns how many were appended.
  int getmatching(const AnsiString& text, std::vector<AnsiString>& result, int n) const;
  int getpartialmatchingbykey(const AnsiString& text, std::vector<AnsiString>& result, int n) const;
  // Every word of the user dictionary, then of the factory one, each in word order.
  void getdictionary(std::vector<AnsiString>& result) const;

  // ---- Parsing -----------------------------------------------------------------
  // A position above the text's length raises std::out_of_range.

  // Reads the token that ends at or before pos, backwards: a delimiter or a
  // sentence end is a token of its own, a word is a run of non-separators.
  // True: token and idx describe it and pos stands just before it. False: no
  // token before pos; token is empty and pos 0.
  bool parse_back(const AnsiString& S, unsigned& pos, unsigned& idx, AnsiString& token) const;
  // The next delimiter or sentence end at or after pos (a blank after one
  // reports it again); start is where it was found and pos start + 1.
  bool parse_forward(const AnsiString& S, unsigned& pos, unsigned& start, unsigned& idx,
                     AnsiString& token) const;
  // Whether the byte at pos is no blank (false for pos 0).
  bool isonword(const AnsiString& S, int pos) const;
  // The blank-delimited word holding pos, punctuation kept (the word after
  // the blank when pos is on one); pos moves to the position before it.
  AnsiString getwordatpos(const AnsiString& S, unsigned& pos) const;

  Tdict factorydict;
  Tdict userdict;
  Tcharset charset;

protected:
  virtual void AfterLoad();
  virtual void LoadFailed(const AnsiString& S);

private:
  bool readWithRetry(const AnsiString& fileName, std::string& bytes);
  void noteProblems(const Tdict& dict, const AnsiString& fileName);

  Tkeygenerators FKeyGenerator = mgNEUTRAL;
  std::unique_ptr<TTransducerBroker> FTransducerBroker;
  std::unique_ptr<TTransducerBroker> m_releasedBroker; // still held by the dictionaries
  std::vector<AnsiString> m_loadProblems;
  bool m_keepUserFile = false;
  bool m_userLoaded = false; // a Load since construction or clear
};

// The last byte of s, which must not be empty.
char last(const AnsiString& s);
