/*
 * Cuts an address into scheme, authority, path, query and fragment, joins such parts again, and
 * resolves a link against the page it stands on. resolveUrl parses both addresses, takes each part
 * from the reference or the base, and writes the result through toString. The has... flags keep an
 * empty part apart from an absent one, so "a?" comes back as "a?" and not as "a". The functions
 * share no state and report no error: odd input still yields some Url.
 */
#include "platform/web/Url.h"

#include <cctype>
#include <vector>

namespace lumivox::web {

namespace {

std::string lower(std::string Text)
{
  // tolower is undefined for negative values, so a byte above 127 must pass through unsigned char
  // first.
  for (char& C : Text)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  return Text;
}

bool schemeChar(char C, bool First)
{
  const auto U = static_cast<unsigned char>(C);
  if (std::isalpha(U))
    return true;
  return !First && (std::isdigit(U) || C == '+' || C == '-' || C == '.');
}

// Walks the segments with Out as a stack, where ".." pops the last one: "/a/b/../c" gives "/a/c",
// and "/a/b/.." gives "/a/".
std::string removeDotSegments(const std::string& Path)
{
  std::vector<std::string> Out;
  std::size_t I = 0;
  const bool Absolute = !Path.empty() && Path[0] == '/';
  if (Absolute)
    I = 1;
  bool TrailingSlash = false;
  // "<=" lets a path that ends in a slash yield one last empty segment; joining "a" and "" is what
  // writes the slash of "/a/" back.
  while (I <= Path.size()) {
    std::size_t J = Path.find('/', I);
    if (J == std::string::npos)
      J = Path.size();
    const std::string Segment = Path.substr(I, J - I);
    TrailingSlash = false;
    if (Segment == ".") {
      TrailingSlash = true;
    } else if (Segment == "..") {
      // A ".." above the root is dropped, so "/../a" becomes "/a".
      if (!Out.empty())
        Out.pop_back();
      TrailingSlash = true;
    } else {
      Out.push_back(Segment);
    }
    I = J + 1;
  }
  std::string Result = Absolute ? "/" : "";
  for (std::size_t K = 0; K < Out.size(); ++K) {
    if (K > 0)
      Result += '/';
    Result += Out[K];
  }
  // An empty result stays empty: "a/.." is relative, and a slash here would make it absolute.
  if (TrailingSlash && !Result.empty() && Result.back() != '/')
    Result += '/';
  return Result;
}

} // namespace

Url Url::parse(const std::string& Text)
{
  Url U;
  std::string Rest = Text;
  // A fragment and a query end the address in that order.
  if (const auto Hash = Rest.find('#'); Hash != std::string::npos) {
    U.hasFragment = true;
    U.fragment = Rest.substr(Hash + 1);
    Rest.resize(Hash);
  }
  if (const auto Mark = Rest.find('?'); Mark != std::string::npos) {
    U.hasQuery = true;
    U.query = Rest.substr(Mark + 1);
    Rest.resize(Mark);
  }
  // The run counts as a scheme only when a colon ends it: "a/b:c" stops at the slash and stays a
  // path, while "localhost:80" does read as scheme "localhost".
  std::size_t I = 0;
  while (I < Rest.size() && schemeChar(Rest[I], I == 0))
    ++I;
  if (I > 0 && I < Rest.size() && Rest[I] == ':') {
    U.scheme = lower(Rest.substr(0, I));
    Rest = Rest.substr(I + 1);
  }
  if (Rest.rfind("//", 0) == 0) {
    U.hasAuthority = true;
    const auto End = Rest.find('/', 2);
    U.authority = lower(Rest.substr(2, End == std::string::npos ? std::string::npos : End - 2));
    Rest = End == std::string::npos ? std::string() : Rest.substr(End);
  }
  U.path = Rest;
  return U;
}

std::string Url::withoutFragment() const
{
  std::string S;
  if (!scheme.empty())
    S += scheme + ":";
  if (hasAuthority)
    S += "//" + authority;
  S += path;
  if (hasQuery)
    S += "?" + query;
  return S;
}

std::string Url::toString() const
{
  std::string S = withoutFragment();
  if (hasFragment)
    S += "#" + fragment;
  return S;
}

std::string Url::origin() const
{
  return scheme + "://" + authority;
}

std::string resolveUrl(const std::string& Base, const std::string& Reference)
{
  const Url R = Url::parse(Reference);
  const Url B = Url::parse(Base);
  Url T;
  if (!R.scheme.empty()) {
    T = R;
    T.path = removeDotSegments(R.path);
  } else {
    if (R.hasAuthority) {
      T.hasAuthority = true;
      T.authority = R.authority;
      T.path = removeDotSegments(R.path);
      T.hasQuery = R.hasQuery;
      T.query = R.query;
    } else {
      // "#top" keeps the base's path and query, while "?x=1" keeps the path but brings its own
      // query.
      if (R.path.empty()) {
        T.path = B.path;
        T.hasQuery = R.hasQuery || B.hasQuery;
        T.query = R.hasQuery ? R.query : B.query;
      } else {
        if (R.path[0] == '/') {
          T.path = removeDotSegments(R.path);
        } else {
          std::string Merged;
          if (B.hasAuthority && B.path.empty())
            Merged = "/" + R.path;
          else {
            // The reference replaces what follows the base's last slash: "/a/b" with "c" gives
            // "/a/c".
            const auto Slash = B.path.rfind('/');
            Merged =
                (Slash == std::string::npos ? std::string() : B.path.substr(0, Slash + 1)) + R.path;
          }
          T.path = removeDotSegments(Merged);
        }
        T.hasQuery = R.hasQuery;
        T.query = R.query;
      }
      T.hasAuthority = B.hasAuthority;
      T.authority = B.authority;
    }
    T.scheme = B.scheme;
  }
  T.hasFragment = R.hasFragment;
  T.fragment = R.fragment;
  return T.toString();
}

std::string percentDecode(const std::string& Text)
{
  std::string Out;
  Out.reserve(Text.size());
  auto Hex = [](char C) -> int {
    if (C >= '0' && C <= '9')
      return C - '0';
    if (C >= 'a' && C <= 'f')
      return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
      return C - 'A' + 10;
    return -1;
  };
  for (std::size_t I = 0; I < Text.size(); ++I) {
    // Both digits must lie inside the text. Decoded bytes are not read again, so "%2541" gives
    // "%41" and not "A".
    if (Text[I] == '%' && I + 2 < Text.size()) {
      const int H = Hex(Text[I + 1]);
      const int L = Hex(Text[I + 2]);
      if (H >= 0 && L >= 0) {
        Out += static_cast<char>(H * 16 + L);
        I += 2;
        continue;
      }
    }
    Out += Text[I];
  }
  return Out;
}

} // namespace lumivox::web
