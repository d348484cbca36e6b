/*
 * Checks XML pages that name a style sheet: reading them from text or bytes, writing them back in
 * their declared encoding and turning them into HTML with a sheet file. The remaining cases use
 * documents and sheets that reach for files or addresses outside themselves, and expect an
 * XmlError or a result that lacks the outside content.
 */
#include "platform/xml/StyledPage.h"
#include "TempDir.h"
#include "platform/xml/XmlDocument.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace lumivox::xml {
namespace {

using test::TempDir;

// The %s is a plain marker that sheet() replaces; no printf formatting takes place, so percent
// signs in a template would do no harm.
const char* const Sheet = "<?xml version='1.0'?><xsl:stylesheet version='1.0' "
                          "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'>"
                          "<xsl:output method='html' encoding='UTF-8'/>%s</xsl:stylesheet>";

std::string sheet(const std::string& Templates)
{
  std::string Out = Sheet;
  Out.replace(Out.find("%s"), 2, Templates);
  return Out;
}

TEST(StyledPage, IsKeptInTheEncodingItDeclaresAndNamesItsSheet)
{
  const StyledPage Page = StyledPage::fromText(
      "<?xml version='1.0' encoding='ISO-8859-1'?> <?xml-stylesheet type='text/xsl' "
      "href='Sheet.xsl'?><p>bl\xC3\xA5 \xE2\x82\xAC</p>");
  // The text comes in as UTF-8 whatever its declaration says; the declared encoding governs the
  // bytes written. The two bytes C3 A5 become the single byte E5, while the euro sign, which
  // ISO-8859-1 lacks, is written as the reference &#8364;.
  EXPECT_EQ(Page.saveToBytes(), "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n"
                                "<?xml-stylesheet type='text/xsl' href='Sheet.xsl'?>\n"
                                "<p>bl\xE5 &#8364;</p>\n");
  EXPECT_EQ(Page.styleSheetHref(), "Sheet.xsl");
  EXPECT_EQ(StyledPage::fromText("<p/>").styleSheetHref(), "");
  // Read back from its bytes it is the same page.
  EXPECT_EQ(StyledPage::fromBytes(Page.saveToBytes(), "again").saveToBytes(), Page.saveToBytes());
}

TEST(StyledPage, LoadsNothingBeyondItsBytes)
{
  TempDir Folder;
  Folder.write("secret.txt", "secret");
  const std::string Secret = (Folder / "secret.txt").string();
  for (const std::string& Text :
       {"<!DOCTYPE p [<!ENTITY x SYSTEM 'file://" + Secret + "'>]><p>&x;</p>",
        std::string("<!DOCTYPE p SYSTEM 'http://127.0.0.1:9/p.dtd'><p/>"),
        std::string("<p>&nbsp;</p>"), std::string("<p>"),
        // Thousands of references to a large entity in an attribute: refused
        // before one is expanded.
        "<!DOCTYPE p [<!ENTITY b '" + std::string(50000, 'x') + "'>]><p a='" +
            [] {
              // Expanded, 4000 references to 50000 characters each would make an attribute of 200
              // million characters.
              std::string R;
              for (int I = 0; I < 4000; ++I)
                R += "&b;";
              return R;
            }() +
            "'/>"}) {
    SCOPED_TRACE(Text.substr(0, 60));
    EXPECT_THROW(StyledPage::fromText(Text), XmlError);
  }
}

TEST(StyledPage, ASheetCanNeitherReadNorWriteFiles)
{
  TempDir Folder;
  Folder.write("secret.txt", "<s>secret</s>");
  const StyledPage Page = StyledPage::fromText("<p>text</p>");
  Folder.write("plain.xsl", sheet("<xsl:template match='/p'><b><xsl:value-of select='.'/></b>"
                                  "</xsl:template>"));
  // Shows that an ordinary sheet works in this folder, so the results below come from what the
  // other sheets try to do.
  EXPECT_EQ(Page.transform(Folder / "plain.xsl"), "<b>text</b>\n");

  Folder.write("reads.xsl", sheet("<xsl:template match='/'><xsl:copy-of select=\"document('" +
                                  (Folder / "secret.txt").string() + "')\"/></xsl:template>"));
  // Either outcome will do: an exception, or a result without the file's content.
  try {
    EXPECT_EQ(Page.transform(Folder / "reads.xsl").find("secret"), std::string::npos);
  } catch (const XmlError&) {
  }
  Folder.write("imports.xsl", sheet("<xsl:import href='plain.xsl'/>"));
  EXPECT_THROW(Page.transform(Folder / "imports.xsl"), XmlError);

  const std::string Written = (Folder / "written.txt").string();
  // Written out in full because sheet() fixes the version at 1.0, while xsl:document belongs to
  // 1.1.
  Folder.write("writes.xsl",
               "<?xml version='1.0'?><xsl:stylesheet version='1.1' "
               "xmlns:xsl='http://www.w3.org/1999/XSL/Transform'><xsl:template match='/'>"
               "<xsl:document href='" +
                   Written + "'>x</xsl:document></xsl:template></xsl:stylesheet>");
  try {
    Page.transform(Folder / "writes.xsl");
  } catch (const XmlError&) {
  }
  // The absence of the file is what counts, whether the transform raised an error or returned.
  EXPECT_FALSE(std::filesystem::exists(Written));
  EXPECT_THROW(Page.transform(Folder / "missing.xsl"), XmlError);
}

} // namespace
} // namespace lumivox::xml
