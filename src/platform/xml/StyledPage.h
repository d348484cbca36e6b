#pragma once
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

// An XML page that names its XSL style sheet (<?xml-stylesheet href='...'?>),
// as a browser shows it: kept as a file in the encoding its declaration
// names, and turned into HTML with its sheet. Parsing the page and the sheet
// loads nothing beyond the bytes given and the sheet's own file: no network,
// no DTD, no entities; a sheet may neither read other files nor write any.
namespace lumivox::xml {

class StyledPage {
public:
  // Parses text that is UTF-8 whatever its declaration says (the page was
  // built as characters); throws XmlError naming the line and the reason.
  static StyledPage fromText(std::string_view utf8);
  // Parses bytes in the encoding they declare or mark.
  static StyledPage fromBytes(std::string_view bytes, std::string_view sourceName);
  ~StyledPage();
  StyledPage(StyledPage&&) noexcept;
  StyledPage& operator=(StyledPage&&) noexcept;

  // The page in the encoding its declaration names (UTF-8 when it names
  // none); characters that encoding lacks are written as references.
  std::string saveToBytes() const;
  // The href of the first xml-stylesheet instruction; empty when there is none.
  std::string styleSheetHref() const;
  // Applies the sheet and gives the result as UTF-8 text (HTML for a sheet
  // whose output method is html). Throws XmlError when the sheet cannot be
  // read or parsed, or the transformation fails.
  std::string transform(const std::filesystem::path& sheet) const;

private:
  struct Doc;
  explicit StyledPage(std::unique_ptr<Doc> doc);
  std::unique_ptr<Doc> m_doc;
};

} // namespace lumivox::xml
