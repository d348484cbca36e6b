// langbuild: makes a language folder from running text and a word list.
//
//   langbuild --out FOLDER [--words FILE]... [--text FILE]... [--fortunes FILE]...
//             [--corrections FILE] [--not-approved FILE] [--hold-out N FILE]
//             [--trained-out FILE] [--html FILE]... [--dictd-index FILE]... [--edict FILE]...
//             [--alphabet LETTERS]
//
// Every file is UTF-8; one that is not is read as ISO-8859-1. --text files hold one unit of text a
// line, every line (one that begins with "#" too), --fortunes files records between "%" lines. The
// list files --words (one word a line), --corrections ("typo correction" pairs a line) and
// --not-approved (one word a line) may hold comment lines, which begin with "#". With --hold-out
// every N-th unit is left out of the model and written to FILE, one a line, as text the model never
// saw. --trained-out writes the units the model was made from, one a line, for another predictor to
// be trained on the same text. --html pages give their paragraphs as text units; --dictd-index
// gives a dictd index's headwords, --edict the readings of EDICT's common words in romaji, as list
// words. --alphabet gives the letter model's alphabet (a blank, the lower-case letters, their
// capitals), written to "charset.txt".
#include "platform/os/Files.h"
#include "tools/langbuild/CorpusText.h"
#include "tools/langbuild/LanguageModelBuilder.h"
#include "tools/langbuild/LanguageSources.h"

#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readOrDie(const std::string& path)
{
  std::string bytes;
  if (!lumivox::readFile(path, bytes)) {
    std::cerr << "langbuild: cannot read " << path << "\n";
    std::exit(2);
  }
  return lumivox::fileToUtf8(bytes);
}

int usage()
{
  std::cerr
      << "usage: langbuild --out FOLDER [--words FILE]... [--text FILE]... [--fortunes FILE]...\n"
         "                 [--corrections FILE] [--not-approved FILE] [--hold-out N FILE]\n"
         "                 [--trained-out FILE] [--html FILE]... [--dictd-index FILE]...\n"
         "                 [--edict FILE]... [--alphabet LETTERS]\n";
  return 2;
}

} // namespace

int main(int argc, char** argv)
{
  std::string out, heldOutFile, trainedFile;
  std::vector<std::string> wordFiles, textFiles, fortuneFiles, correctionFiles, bannedFiles;
  std::vector<std::string> htmlFiles, indexFiles, edictFiles;
  unsigned holdOutEvery = 0;
  std::string alphabet;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::exit(usage());
      }
      return argv[++i];
    };
    if (a == "--out")
      out = value();
    else if (a == "--words")
      wordFiles.push_back(value());
    else if (a == "--text")
      textFiles.push_back(value());
    else if (a == "--fortunes")
      fortuneFiles.push_back(value());
    else if (a == "--corrections")
      correctionFiles.push_back(value());
    else if (a == "--not-approved")
      bannedFiles.push_back(value());
    else if (a == "--html")
      htmlFiles.push_back(value());
    else if (a == "--dictd-index")
      indexFiles.push_back(value());
    else if (a == "--edict")
      edictFiles.push_back(value());
    else if (a == "--alphabet")
      alphabet = value();
    else if (a == "--hold-out") {
      holdOutEvery = static_cast<unsigned>(std::stoul(value()));
      heldOutFile = value();
    } else if (a == "--trained-out")
      trainedFile = value();
    else
      return usage();
  }
  if (out.empty())
    return usage();

  lumivox::LanguageModelBuilder builder;
  if (!alphabet.empty())
    builder.setLetterAlphabet(lumivox::corpusToAnsi(alphabet));
  std::vector<std::string> units;
  for (const std::string& f : fortuneFiles)
    for (std::string& r : lumivox::fortuneRecords(readOrDie(f)))
      units.push_back(std::move(r));
  for (const std::string& f : textFiles)
    for (std::string& l : lumivox::textLines(readOrDie(f)))
      units.push_back(std::move(l));
  for (const std::string& f : htmlFiles)
    for (std::string& p : lumivox::htmlParagraphs(readOrDie(f)))
      units.push_back(std::move(p));

  std::string heldOut, trainedText;
  std::size_t trained = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (holdOutEvery > 0 && (i + 1) % holdOutEvery == 0) {
      heldOut += units[i] + "\n";
      continue;
    }
    builder.addText(lumivox::corpusToAnsi(units[i]));
    if (!trainedFile.empty())
      trainedText += units[i] + "\n";
    ++trained;
  }
  std::size_t listed = 0;
  for (const std::string& f : wordFiles)
    for (const std::string& w : lumivox::listLines(readOrDie(f))) {
      builder.addWord(lumivox::corpusToAnsi(w));
      ++listed;
    }
  std::vector<std::string> sourceWords;
  for (const std::string& f : indexFiles)
    for (std::string& w : lumivox::dictdHeadwords(readOrDie(f)))
      sourceWords.push_back(std::move(w));
  for (const std::string& f : edictFiles) {
    std::string bytes; // EUC-JP, which the UTF-8 check would take for ISO-8859-1
    if (!lumivox::readFile(f, bytes)) {
      std::cerr << "langbuild: cannot read " << f << "\n";
      return 2;
    }
    for (std::string& w : lumivox::edictCommonRomaji(bytes))
      sourceWords.push_back(std::move(w));
  }
  for (const std::string& w : sourceWords) {
    builder.addWord(lumivox::corpusToAnsi(w));
    ++listed;
  }
  for (const std::string& f : correctionFiles)
    for (const std::string& l : lumivox::listLines(readOrDie(f))) {
      std::istringstream pair(lumivox::corpusToAnsi(l));
      std::string typo, correction;
      if (pair >> typo >> correction)
        builder.addCorrection(typo, correction);
    }
  for (const std::string& f : bannedFiles)
    for (const std::string& l : lumivox::listLines(readOrDie(f)))
      builder.addNotApproved(lumivox::corpusToAnsi(l));

  try {
    builder.write(out);
    if (holdOutEvery > 0)
      lumivox::writeFileAtomic(heldOutFile, heldOut);
    if (!trainedFile.empty())
      lumivox::writeFileAtomic(trainedFile, trainedText);
  } catch (const std::exception& e) {
    std::cerr << "langbuild: " << e.what() << "\n";
    return 1;
  }
  std::cout << "langbuild: " << out << ": " << trained << " text units, " << listed
            << " listed words\n";
  return 0;
}
