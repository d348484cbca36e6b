// The messages: what a stored message keeps, the stored form, and what
// reading makes of messages that break the rules.
#include "qw5/mail/MailMessage.h"
#include "MailTestSupport.h"

#include <gtest/gtest.h>

using lumivox::test::foreignMessage;

namespace {

std::vector<std::string> lines(const TStringList& L)
{
  std::vector<std::string> V;
  for (int i = 0; i < L.Count(); ++i)
    V.push_back(L[i]);
  return V;
}

// Goes through the stored bytes into a new message, so whatever the result holds came by way of
// the stored form, and whatever that form leaves out is at its default.
TIdMessage readBack(const TIdMessage& M)
{
  TIdMessage Back;
  Back.loadFromBytes(M.saveToBytes());
  return Back;
}

} // namespace

TEST(MailAddress, TextFormsAreTheMailboxesOfAHeader)
{
  // A name is quoted only when its characters call for it: a comma, a quote or a dot does, a blank
  // or a Latin-1 letter does not. Inside the quotes a quote gets a backslash. With no name the
  // address stands alone, without angle brackets.
  struct Row {
    const char* name;
    const char* address;
    const char* text;
  } Rows[] = {
      {"", "bob@example.org", "bob@example.org"},
      {"Bob", "bob@example.org", "Bob <bob@example.org>"},
      {"Bob Smith", "bob@example.org", "Bob Smith <bob@example.org>"},
      {"Smith, Bob", "bob@example.org", "\"Smith, Bob\" <bob@example.org>"},
      {"Say \"hi\"", "hi@example.org", "\"Say \\\"hi\\\"\" <hi@example.org>"},
      {"S\xF8ren", "s@example.dk", "S\xF8ren <s@example.dk>"},
      {"a.b", "ab@example.org", "\"a.b\" <ab@example.org>"},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.text);
    const TIdEMailAddressItem Item{R.name, R.address};
    EXPECT_EQ(Item.Text(), R.text);
    TIdEMailAddressItem Parsed;
    Parsed.SetText(Item.Text());
    EXPECT_EQ(Parsed, Item); // the text form reads back as the same mailbox
  }
}

TEST(MailAddress, ListsParseAndJoin)
{
  TIdEMailAddressList L;
  // Team: opens a group that runs to the semicolon, so c and d count one by one, and the group's
  // name is gone when the list is joined again. B b comes back without quotes, since a blank needs
  // none.
  L.SetEMailAddresses("a@x.org, \"B b\" <b@y.org>, Team: c@z.org, d@z.org;");
  ASSERT_EQ(L.Count(), 4);
  EXPECT_EQ(L[1].Name, "B b");
  EXPECT_EQ(L[3].Address, "d@z.org"); // a group gives its members
  EXPECT_EQ(L.EMailAddresses(), "a@x.org, B b <b@y.org>, c@z.org, d@z.org");
  L.SetEMailAddresses("");
  EXPECT_EQ(L.Count(), 0);
}

TEST(MailMessage, AStoredMessageKeepsWhatTheStoreReadsBack)
{
  TIdMessage M;
  M.From = {"S\xF8ren Kj\xE6r", "soren@example.dk"};
  M.Recipients.Add({"", "a@example.org"});
  M.Recipients.Add({"Bee Dee", "b@example.org"});
  M.CCList.Add({"", "c@example.org"});
  M.BCCList.Add({"", "hidden@example.org"});
  // Besides its Latin-1 letters the subject has =?ikke?=, which resembles an encoded word but must
  // come back as plain text.
  M.Subject = "Gr\xF8n k\xE5l og =?ikke?= et ord";
  M.Date = 1700000000;
  // The hard lines for dot-stuffing: a lone dot, which would end the message if written as it is,
  // a line that already has two, an empty one, and a last line with no line end.
  M.Body.SetText(".\r\n..two dots\r\n\r\n.leading dot\r\nlast");

  const std::string Stored = M.saveToBytes();
  // The DATA form: every line that began with "." has one more, a last ".".
  EXPECT_NE(Stored.find("\r\n..\r\n"), std::string::npos);
  EXPECT_NE(Stored.find("\r\n...two dots\r\n"), std::string::npos);
  // Needed before substr: with fewer than five bytes the unsigned size() - 5 would wrap, and
  // substr would throw.
  ASSERT_GE(Stored.size(), 5u);
  EXPECT_EQ(Stored.substr(Stored.size() - 5), "\r\n.\r\n");
  EXPECT_EQ(Stored.find("hidden@example.org"), std::string::npos); // no blind copy written

  const TIdMessage Back = readBack(M);
  EXPECT_EQ(Back.From, M.From);
  EXPECT_EQ(Back.Recipients, M.Recipients);
  EXPECT_EQ(Back.CCList, M.CCList);
  EXPECT_EQ(Back.BCCList.Count(), 0);
  EXPECT_EQ(Back.Subject, M.Subject);
  EXPECT_EQ(Back.Date, M.Date);
  EXPECT_EQ(lines(Back.Body), lines(M.Body));
  EXPECT_TRUE(Back.MessageParts.empty());
}

TEST(MailMessage, PartsAndAttachmentsReadBackWithTheirNamesAndContents)
{
  TIdMessage M;
  M.From = {"", "a@example.org"};
  M.Subject = "Parts";
  M.AddText().Body.SetText("first text");
  // The content starts with a zero byte, so its length must be given or the string would be empty.
  // It also has a dot on a line of its own, which must not pass for the end of the message.
  M.AddAttachment("r\xE6kke f\xF8lge.bin", std::string("\0\x01\xFF\r\n.\r\nend", 10));
  M.AddText().Body.SetText("second text\r\n.dot");

  const TIdMessage Back = readBack(M);
  EXPECT_EQ(Back.Body.Count(), 0);
  ASSERT_EQ(Back.MessageParts.size(), 3u);
  // A cast to the wrong type gives null, so the check of all three below also proves the order
  // text, file, text before a pointer is used.
  const auto* First = dynamic_cast<const TIdText*>(Back.MessageParts[0].get());
  const auto* File = dynamic_cast<const TIdAttachment*>(Back.MessageParts[1].get());
  const auto* Second = dynamic_cast<const TIdText*>(Back.MessageParts[2].get());
  ASSERT_TRUE(First && File && Second);
  EXPECT_EQ(lines(First->Body), std::vector<std::string>{"first text"});
  EXPECT_EQ(File->FileName, "r\xE6kke f\xF8lge.bin");
  EXPECT_EQ(File->Content, std::string("\0\x01\xFF\r\n.\r\nend", 10));
  EXPECT_EQ(lines(Second->Body), (std::vector<std::string>{"second text", ".dot"}));
}

TEST(MailMessage, AMessageOfAnotherProgramReadsAsItStands)
{
  // No dot-stuffing there: a line of two dots is two dots.
  const std::string Foreign = foreignMessage("Carl <carl@example.org>", "me@example.org",
                                             "Fra en anden", 1600000000, "..two\n.one\n");
  TIdMessage M;
  M.loadFromBytes(Foreign);
  EXPECT_EQ(M.From.Text(), "Carl <carl@example.org>");
  EXPECT_EQ(M.Subject, "Fra en anden");
  EXPECT_EQ(M.Date, 1600000000);
  EXPECT_EQ(lines(M.Body), (std::vector<std::string>{"..two", ".one"}));
}

TEST(MailMessage, BadInputReadsToAClearResult)
{
  // Must outlive the table, which keeps only the pointer from c_str().
  const std::string LongSubject(200000, 'x');
  // A null subject with reads set means that loading must not throw and the subject is not
  // compared. The two raw headers end up alike by different ways: the bytes C3 B8 are UTF-8 for
  // one letter and become F8, while a lone F8 is not valid UTF-8 and stays as it is.
  struct Row {
    const char* name;
    std::string bytes;
    bool reads;
    const char* subject; // when it reads
  } Rows[] = {
      {"zero bytes", "", false, nullptr},
      {"only blank lines", "\r\n\r\n.\r\n", false, nullptr},
      {"latin-1 header without a charset",
       "From: S\xF8ren <s@example.dk>\r\nSubject: gr\xF8n\r\n\r\nbody\r\n.\r\n", true, "gr\xF8n"},
      {"utf-8 header without a charset", "Subject: gr\xC3\xB8n\r\n\r\nbody\r\n", true, "gr\xF8n"},
      {"broken encoded word", "Subject: =?utf-8?q?half=C3\r\n\r\nbody\r\n", true, nullptr},
      {"unknown charset word", "Subject: =?x-none?q?abc?=\r\n\r\nbody\r\n", true, nullptr},
      {"multipart without its boundary",
       "Subject: m\r\nContent-Type: multipart/mixed\r\n\r\n--b\r\n\r\ntext\r\n", true, "m"},
      {"multipart never closed",
       "Subject: m\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n--b\r\nContent-Type: "
       "text/plain\r\n\r\ntext\r\n",
       true, "m"},
      {"very long header line", "Subject: " + LongSubject + "\r\n\r\nbody\r\n", true,
       LongSubject.c_str()},
  };
  for (const Row& R : Rows) {
    SCOPED_TRACE(R.name);
    TIdMessage M;
    M.Subject = "before";
    if (!R.reads) {
      EXPECT_THROW(M.loadFromBytes(R.bytes), EIdMessageError);
      EXPECT_EQ(M.Subject, "before"); // a failed read changes nothing
      continue;
    }
    ASSERT_NO_THROW(M.loadFromBytes(R.bytes));
    if (R.subject) {
      EXPECT_EQ(M.Subject, R.subject);
    }
  }
  // Junk reads as a message or fails with the message error, nothing else.
  TIdMessage M;
  try {
    // The length is given because the junk starts and ends with a zero byte. An exception of
    // another type passes the catch below and fails the test.
    M.loadFromBytes(std::string("\x00\xFF\x01\x02garbage\x00", 12));
  } catch (const EIdMessageError&) {
  }
}

TEST(MailMessage, TextPartsComeFromTheirCharsetAndAMessageMayHaveNoText)
{
  TIdMessage M;
  // The first part's =E5 and =E6 decode to Latin-1 bytes, which the body keeps unchanged. The
  // second names an unknown charset and still gives its text instead of failing the read.
  M.loadFromBytes("Subject: s\r\nContent-Type: multipart/mixed; boundary=b\r\n\r\n"
                  "--b\r\nContent-Type: text/plain; charset=iso-8859-1\r\n"
                  "Content-Transfer-Encoding: quoted-printable\r\n\r\nbl=E5 b=E6r\r\n"
                  "--b\r\nContent-Type: text/plain; charset=x-unknown\r\n\r\nabc\r\n"
                  "--b--\r\n");
  ASSERT_EQ(M.MessageParts.size(), 2u);
  EXPECT_EQ(lines(dynamic_cast<const TIdText&>(*M.MessageParts[0]).Body),
            std::vector<std::string>{"bl\xE5 b\xE6r"});
  EXPECT_EQ(lines(dynamic_cast<const TIdText&>(*M.MessageParts[1]).Body),
            std::vector<std::string>{"abc"});

  TIdMessage OnlyFile;
  // The whole message is one file, so it becomes a single attachment, named by the name parameter
  // of its Content-Type. JVBE decodes to the bytes 25 50 44 and Rg== to 46, together %PDF.
  OnlyFile.loadFromBytes("Subject: f\r\nContent-Type: application/pdf; name=a.pdf\r\n"
                         "Content-Transfer-Encoding: base64\r\n\r\nJVBERg==\r\n");
  ASSERT_EQ(OnlyFile.MessageParts.size(), 1u);
  const auto* File = dynamic_cast<const TIdAttachment*>(OnlyFile.MessageParts[0].get());
  ASSERT_NE(File, nullptr);
  EXPECT_EQ(File->FileName, "a.pdf");
  EXPECT_EQ(File->Content, "%PDF");
}

TEST(MailMessage, ClearEmptiesEverything)
{
  TIdMessage M = readBack(lumivox::test::simpleMessage("A", "a@x.org", "s", 5));
  M.AddAttachment("f", "x");
  // Added after the reading, as a blind copy would not survive it.
  M.BCCList.Add({"", "b@x.org"});
  M.Clear();
  EXPECT_EQ(M.From, TIdEMailAddressItem());
  EXPECT_EQ(M.Recipients.Count() + M.CCList.Count() + M.BCCList.Count(), 0);
  EXPECT_TRUE(M.Subject.empty());
  EXPECT_EQ(M.Date, 0);
  EXPECT_EQ(M.Body.Count(), 0);
  EXPECT_TRUE(M.MessageParts.empty());
}

TEST(MailMessage, ALongSubjectOfDanishLettersKeepsItsEnd)
{
  // Written as two base64 words, the first padded: its end once went.
  for (int Length : {10, 40, 80, 300}) {
    SCOPED_TRACE(Length);
    TIdMessage M;
    // The closing word shows whether the tail was lost; length 10 makes 19 characters, length 300
    // makes 309.
    M.Subject = "gr" + std::string(static_cast<std::size_t>(Length), '\xE6') + "\xF8n slut";
    M.From = {std::string(static_cast<std::size_t>(Length), '\xC5'), "a@example.org"};
    const TIdMessage Back = readBack(M);
    EXPECT_EQ(Back.Subject, M.Subject);
    EXPECT_EQ(Back.From, M.From);
  }
  // The same from another program's words, next to a Q word.
  TIdMessage Foreign;
  // w6bDpg== is C3 A6 C3 A6, two letters, and w7g= is C3 B8, one more. Blanks between neighbouring
  // encoded words are dropped; the one before ok comes from the underscore of the Q word.
  Foreign.loadFromBytes("Subject: =?UTF-8?B?w6bDpg==?= =?UTF-8?B?w7g=?= =?utf-8?q?_ok?=\r\n\r\n");
  EXPECT_EQ(Foreign.Subject, "\xE6\xE6\xF8 ok");
}
