#pragma once
#include <string>

namespace lumivox::web {

// An address cut into its parts (scheme and host in lower case). Only what
// the browser needs: resolving a link against its page, and telling sites
// apart.
struct Url {
  std::string scheme; // "http", "file", ...; empty for a relative reference
  bool hasAuthority = false;
  std::string authority; // host[:port], "" for file:///
  std::string path;
  bool hasQuery = false;
  std::string query;
  bool hasFragment = false;
  std::string fragment;

  static Url parse(const std::string& Text);
  std::string toString() const;
  // Without the fragment.
  std::string withoutFragment() const;
  // "scheme://authority": pages of one origin may read each other.
  std::string origin() const;
};

// The reference read against the base address (RFC 3986, section 5.2).
std::string resolveUrl(const std::string& Base, const std::string& Reference);

// "%41" → "A"; a broken escape stays as it is.
std::string percentDecode(const std::string& Text);

} // namespace lumivox::web
