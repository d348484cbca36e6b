#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace lumivox::qw5 {

// The favourites file "favor.xml": a root "Favorite" of "Link" elements, each
// with a "Name" and a "URL". The document is kept as read (its declaration,
// encoding, style sheet reference and comments) and written back whole with
// its changes.
class Favourites {
public:
  Favourites();
  ~Favourites();
  Favourites(const Favourites&) = delete;
  Favourites& operator=(const Favourites&) = delete;

  // Reads the file; the reason when it cannot be read or is not a list of
  // favourites (nothing is then kept and nothing will be written).
  std::optional<std::string> load(const std::filesystem::path& File);
  bool loaded() const;
  const std::filesystem::path& file() const { return m_file; }

  int count() const;
  std::string name(int Index) const;
  std::string url(int Index) const;
  // The first favourite whose address is Href, or Href without its last "/";
  // -1 when none is.
  int find(const std::string& Href) const;

  void add(const std::string& Name, const std::string& Url);
  void setUrl(int Index, const std::string& Url);
  void remove(int Index);
  // Writes the whole document, in the encoding it was read in, whole or not
  // at all; throws on failure.
  void save() const;

private:
  struct Impl;
  std::unique_ptr<Impl> m_impl;
  std::filesystem::path m_file;
};

} // namespace lumivox::qw5
