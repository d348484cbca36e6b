#include "tools/langbuild/LanguageModelBuilder.h"

#include "language/ContextTokenizer.h"
#include "language/ModelWriter.h"
#include "language/Strfuncs.h"
#include "language/cmarkov.h"
#include "platform/os/Files.h"
#include "tools/langbuild/CorpusText.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <unordered_map>

namespace lumivox {

namespace {

constexpr std::size_t kPreviewLetters = 8;
constexpr std::size_t kPreviewKeys = 6;
constexpr std::size_t kMostLeavesAfterPair = 0xFFFF;
// Letters that fill a preview row the text gave too few followers for.
constexpr std::string_view kFillLetters = "etaoinsrhldcumfpgwybvkxjqz\xE6\xF8\xE5";
// Rows of the preview table: the lower-case letters of the alphabet.
constexpr std::string_view kPreviewRows = "abcdefghijklmnopqrstuvwxyz\xE6\xF8\xE5";

using Ranked = std::vector<std::pair<std::string, std::uint32_t>>;

// Most frequent first; equal counts in byte order, so a build is repeatable.
void sortRanked(Ranked& r)
{
  std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) {
    return a.second != b.second ? a.second > b.second : a.first < b.first;
  });
}

std::string crlfLines(const std::vector<std::string>& lines)
{
  std::string out;
  for (const std::string& l : lines)
    out += l + "\r\n";
  return out;
}

// Calls f with each part of a word joined by apostrophes and hyphens (the
// whole word when it has none).
template <class F> void forEachPiece(const std::string& word, F&& f)
{
  std::size_t from = 0;
  while (from <= word.size()) {
    const std::size_t to = std::min(word.find_first_of("'-", from), word.size());
    if (to > from)
      f(word.substr(from, to - from));
    from = to + 1;
  }
}

} // namespace

LanguageModelBuilder::LanguageModelBuilder(std::uint32_t trigramIdLimit, std::uint32_t minTexts)
    : m_trigramIdLimit(trigramIdLimit), m_minTexts(minTexts)
{
}

void LanguageModelBuilder::addText(const AnsiString& unit)
{
  ++m_units;
  const AnsiString text = withoutGluedPunctuation(unit);
  std::vector<AnsiString> keys;
  std::set<std::string> seen, pieces; // the words of this unit, and their parts
  for (const CorpusWord& w : corpusWords(text)) {
    // The keys a prediction would look up with the caret at the word's start.
    Bigwordpred::getkeys(text, static_cast<unsigned>(w.start), keys, 2);
    const AnsiString form = text.substr(w.start, w.length);
    const AnsiString low = lowerstring(form);
    Leaf& leaf = m_leaves[low];
    ++leaf.count;
    if (seen.insert(low).second) {
      ++leaf.texts;
      forEachPiece(low, [&](const std::string& piece) {
        if (pieces.insert(piece).second)
          ++m_pieceTexts[piece];
      });
    }
    // A capital after a sentence end says nothing about the word's own case.
    const bool initial = keys.empty() || keys.back() == ".";
    if (!initial)
      ++leaf.forms[form];
    ++m_letterWords[form];
    if (keys.empty()) {
      ++m_bigrams["."][low];
      ++m_contextUse["."];
    } else if (keys.size() == 1) {
      const AnsiString& k = keys[0];
      if (k != ".") {
        // One key counts as the first word of a sentence.
        ++m_trigrams[{".", k}][low];
        ++m_contextUse["."];
      }
      ++m_bigrams[k][low];
      ++m_contextUse[k];
    } else {
      ++m_trigrams[{keys[0], keys[1]}][low];
      ++m_bigrams[keys[1]][low];
      ++m_contextUse[keys[0]];
      ++m_contextUse[keys[1]];
    }
  }
}

void LanguageModelBuilder::addWord(const AnsiString& word)
{
  if (!isCorpusWord(word))
    return;
  Leaf& leaf = m_leaves[lowerstring(word)];
  // The list's own spelling is the fallback case; a lower-case entry wins.
  if (!leaf.listed || word == lowerstring(word))
    leaf.forms.emplace(word, 0);
  leaf.listed = true;
  ++m_letterWords[word];
}

void LanguageModelBuilder::addCorrection(const AnsiString& typo, const AnsiString& correction)
{
  if (isCorpusWord(typo) && isCorpusWord(correction) && typo != correction)
    m_corrections.emplace_back(typo, correction);
}

void LanguageModelBuilder::addNotApproved(const AnsiString& word)
{
  if (isCorpusWord(word))
    m_notApproved.push_back(word);
}

bool LanguageModelBuilder::offered(const std::string& low, const Leaf& leaf) const
{
  if (leaf.listed || leaf.texts >= m_minTexts)
    return true;
  if (low.find_first_of("'-") == std::string::npos)
    return false;
  // A joined word whose every part is listed or common: self-evident,
  // dell'uomo (dell is seen in many texts, only ever joined).
  bool known = true;
  forEachPiece(low, [&](const std::string& piece) {
    const auto word = m_leaves.find(piece);
    const auto seen = m_pieceTexts.find(piece);
    known = known && ((word != m_leaves.end() && word->second.listed) ||
                      (seen != m_pieceTexts.end() && seen->second >= m_minTexts));
  });
  return known;
}

std::map<std::string, std::string> LanguageModelBuilder::build() const
{
  // The words that go into the model, and the spelling each is offered in.
  std::map<std::string, std::string> display;
  for (const auto& [low, leaf] : m_leaves) {
    if (!offered(low, leaf))
      continue;
    std::string best = low;
    std::uint32_t bestCount = 0;
    bool any = false;
    for (const auto& [form, n] : leaf.forms) {
      if (!any || n > bestCount || (n == bestCount && form == low)) {
        best = form;
        bestCount = n;
        any = true;
      }
    }
    display[low] = best;
  }

  // Word ids by frequency: offered words by their count, context words by
  // their use; "." is always there.
  std::unordered_map<std::string, std::uint32_t> weight;
  auto raise = [&](const std::string& w, std::uint32_t n) {
    auto [i, fresh] = weight.emplace(w, n);
    if (!fresh)
      i->second = std::max(i->second, n);
  };
  raise(".", 0);
  for (const auto& [low, spelling] : display)
    raise(spelling, m_leaves.at(low).count + (m_leaves.at(low).listed ? 1 : 0));
  for (const auto& [w, n] : m_contextUse)
    raise(w, n);
  Ranked ranked(weight.begin(), weight.end());
  sortRanked(ranked);
  std::vector<AnsiString> words;
  std::unordered_map<std::string, std::uint32_t> ids;
  for (const auto& [w, n] : ranked) {
    ids.emplace(w, static_cast<std::uint32_t>(words.size()));
    words.push_back(w);
  }
  auto leafId = [&](const std::string& low) { return ids.at(display.at(low)); };

  std::vector<ModelCount> unigrams;
  for (const auto& [low, spelling] : display)
    unigrams.push_back({leafId(low), m_leaves.at(low).count + (m_leaves.at(low).listed ? 1 : 0)});

  std::vector<BigramContext> bigrams;
  for (const auto& [context, next] : m_bigrams) {
    BigramContext c{ids.at(context), {}};
    for (const auto& [low, n] : next)
      if (display.count(low) != 0)
        c.next.push_back({leafId(low), n});
    if (!c.next.empty())
      bigrams.push_back(std::move(c));
  }

  std::vector<TrigramContext> trigrams;
  for (const auto& [pair, next] : m_trigrams) {
    const std::uint32_t id1 = ids.at(pair.first), id2 = ids.at(pair.second);
    if (id1 >= m_trigramIdLimit || id2 >= m_trigramIdLimit)
      continue;
    TrigramContext c{id1, id2, {}};
    for (const auto& [low, n] : next) {
      if (display.count(low) == 0)
        continue;
      const std::uint32_t id = leafId(low);
      if (id < m_trigramIdLimit)
        c.next.push_back({id, n});
    }
    if (c.next.empty())
      continue;
    if (c.next.size() > kMostLeavesAfterPair) {
      std::stable_sort(c.next.begin(), c.next.end(),
                       [](const ModelCount& a, const ModelCount& b) { return a.count > b.count; });
      c.next.resize(kMostLeavesAfterPair);
    }
    trigrams.push_back(std::move(c));
  }

  // The letter model: letters after one, two and three letters of a word,
  // a blank standing for its start.
  Tcmarkov letters;
  if (!m_alphabet.empty())
    letters.setcharset(m_alphabet);
  std::map<std::uint32_t, std::uint32_t> quads; // c1 c2 c3 next as bytes -> count
  for (const auto& [form, n] : m_letterWords) {
    if (display.count(lowerstring(form)) == 0)
      continue; // a word the model leaves out teaches no letters either
    const std::string s = " " + form;
    for (std::size_t i = 1; i < s.size(); ++i) {
      const int k = letters.index(s[i]);
      if (k <= 0 || k >= Tcmarkov::letters)
        continue; // only letters are offered
      letters.unigrams[static_cast<std::size_t>(k)] += n;
      const int b = letters.index(s[i - 1]);
      if (b >= 0 && b < Tcmarkov::letters)
        letters.bigramat(b, k) += n;
      if (i >= 2) {
        const int a = letters.index(s[i - 2]);
        if (a >= 0 && a < Tcmarkov::letters && b >= 0 && b < Tcmarkov::letters)
          letters.trigramat(a, b, k) += n;
      }
      if (i >= 3) {
        auto byte = [&](std::size_t p) {
          return static_cast<std::uint32_t>(static_cast<unsigned char>(s[p]));
        };
        quads[(byte(i - 3) << 24) | (byte(i - 2) << 16) | (byte(i - 1) << 8) | byte(i)] += n;
      }
    }
  }
  // The character preview takes six letters from the letter predictor and
  // relies on getting them.
  if (std::count_if(letters.unigrams.begin(), letters.unigrams.end(), [](std::uint32_t n) {
        return n > 0;
      }) < static_cast<std::ptrdiff_t>(kPreviewKeys))
    throw std::invalid_argument("the text and the word list hold fewer than six different letters");
  for (const auto& [q, n] : quads)
    letters.quadgrams.push_back({static_cast<char>(q >> 24), static_cast<char>((q >> 16) & 0xFF),
                                 static_cast<char>((q >> 8) & 0xFF), static_cast<char>(q & 0xFF),
                                 n});

  // The preview table: the eight likeliest followers of each lower-case
  // letter, case folded, then the language's frequent letters.
  std::vector<std::string> preview;
  {
    std::map<char, std::uint32_t> folded;
    for (int k = 1; k < Tcmarkov::letters; ++k)
      folded[lowerchar(letters.letterat(k))] += letters.unigrams[static_cast<std::size_t>(k)];
    Ranked common;
    for (const auto& [c, n] : folded)
      if (n > 0)
        common.emplace_back(std::string(1, c), n);
    sortRanked(common);
    std::string rows(kPreviewRows);
    if (!m_alphabet.empty()) {
      rows.clear(); // the lower-case letters of the folder's own alphabet
      for (char c : m_alphabet)
        if (c != ' ' && lowerchar(c) == c && rows.find(c) == std::string::npos)
          rows += c;
    }
    for (char row : rows) {
      const int lo = letters.index(row), up = letters.index(upperchar(row));
      if (lo < 0 || folded[row] == 0)
        continue;
      std::map<char, std::uint32_t> after;
      for (int from : {lo, up}) {
        if (from < 0 || from >= Tcmarkov::letters)
          continue;
        for (int k = 1; k < Tcmarkov::letters; ++k)
          after[lowerchar(letters.letterat(k))] += letters.bigramat(from, k);
      }
      Ranked followers;
      for (const auto& [c, n] : after)
        if (n > 0)
          followers.emplace_back(std::string(1, c), n);
      sortRanked(followers);
      std::string next;
      auto take = [&](char c) {
        if (next.size() < kPreviewLetters && next.find(c) == std::string::npos)
          next += c;
      };
      for (const auto& [c, n] : followers)
        take(c[0]);
      for (const auto& [c, n] : common)
        take(c[0]);
      for (char c : kFillLetters)
        if (letters.index(c) > 0)
          take(c); // never a letter the alphabet lacks
      preview.push_back(std::string(1, row) + next);
    }
  }

  // The language component's dictionary: every offered word, lower-cased
  // and in its own case, numbered from 4 up (0 to 3 are the component's).
  std::map<std::string, int> factory;
  for (const auto& [low, spelling] : display) {
    factory.emplace(low, 0);
    factory.emplace(spelling, 0);
  }
  std::string data2;
  int index = 4;
  for (auto& [w, i] : factory) {
    i = index++;
    data2 += w + " " + std::to_string(i) + "\r\n";
  }
  data2 += "#";

  std::string data9;
  for (const auto& [typo, correction] : m_corrections)
    data9 += typo + " " + correction + "\r\n";
  data9 += "#\r\n";

  std::vector<std::string> banned(m_notApproved.begin(), m_notApproved.end());

  std::map<std::string, std::string> files;
  files["dict.factory"] = dictFactoryText(words);
  files["1gram.factory.compressed"] = unigramFactoryText(unigrams);
  files["2gram.factory.compressed2"] = bigramFactoryBytes(words, std::move(bigrams));
  files["3gram.factory.compressed2"] = trigramFactoryBytes(words, std::move(trigrams));
  files["charpred.compressed"] = letterModelBytes(letters);
  files["charPredictTable.txt"] = crlfLines(preview);
  files["data2.kq"] = std::move(data2);
  files["data9.kq"] = std::move(data9);
  files["ikkegodkendte.kq"] = crlfLines(banned);
  if (!m_alphabet.empty())
    files["charset.txt"] = m_alphabet + "\r\n";
  return files;
}

void LanguageModelBuilder::write(const std::filesystem::path& folder) const
{
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : build())
    writeFileAtomic(folder / name, bytes);
}

} // namespace lumivox
