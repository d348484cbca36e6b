/*
 * Checks the archive client at two levels. The fixture tests send real HTTP calls to a local
 * service process, then compare the decoded records and, in places, the service's own log. The
 * SoapReply tests hand written-out envelopes straight to the decoder, without a network. Failures
 * are expected as ArchiveError, whose kind separates a request that cannot be sent, a transport
 * failure, a fault reported by the service and a reply that cannot be read.
 */
#include "qw5/archive/SearchPortType.h"
#include "FakeArchive.h"
#include "qw5/archive/ArchiveError.h"
#include "qw5/archive/SoapReply.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace lumivox::qw5 {
namespace {

using test::FakeArchive;
using test::TempDir;

// The order of the members matters: the service writes its port file and log into the folder, and
// the port needs an endpoint that exists once the service has reported its port. Destruction runs
// the other way, so the service ends before its folder object does. Each test gets a fresh
// fixture, so a mode set in one does not reach the next.
class SearchPort : public ::testing::Test {
protected:
  // The constructor of FakeArchive merely records a failed start and carries on. The fatal
  // assertion here keeps the test body from running against a service that is not there.
  void SetUp() override { ASSERT_TRUE(archive.started()); }
  TempDir folder;
  FakeArchive archive{folder};
  SearchPortType port{archive.endpoint()};
};

TEST_F(SearchPort, EveryOperationAsksWithItsArgumentsAndReadsItsAnswer)
{
  const auto Author = port.getAuthor(u"1");
  EXPECT_EQ(Author.authorID, 1);
  EXPECT_EQ(Author.name, u"Hans Christian Andersen");
  EXPECT_EQ(Author.birthYear, 1805);
  EXPECT_EQ(Author.deathYear, 1875);
  EXPECT_EQ(Author.periodID, 2);
  EXPECT_EQ(Author.img, u"hca.jpg");
  EXPECT_EQ(Author.facts, u"<p>Digter og <b>eventyrforfatter</b>.</p>");

  // multiRef with href, a SOAP-encoded array, and results one by one.
  EXPECT_EQ(port.getAuthors().size(), 30u);
  // The first argument is the largest number of records, the second how many to skip: skipping 2
  // makes the list begin with author 3.
  const auto Some = port.getAuthorsStartFrom(3, 2);
  ASSERT_EQ(Some.size(), 3u);
  EXPECT_EQ(Some[0].authorID, 3);
  EXPECT_EQ(port.getAuthorsByName(u"bang").size(), 1u);
  // Asked for 20 from offset 20, the service returns 4, so a last page is simply shorter than the
  // limit and 24 names match in all.
  const auto Found = port.getAuthorsByNameStartFrom(u"Forfatter", 20, 20);
  ASSERT_EQ(Found.size(), 4u);
  EXPECT_EQ(Found[0].name, u"Forfatter 27");
  EXPECT_EQ(port.getPeriod(u"2").name, u"Romantikken");
  const auto Periods = port.getPeriods();
  ASSERT_EQ(Periods.size(), 3u);
  EXPECT_EQ(Periods[0].startYear, 1870);
  const auto Work = port.getWork(u"102");
  EXPECT_EQ(Work.title, u"Kejserens nye klæder");
  EXPECT_EQ(Work.authorName, u"Hans Christian Andersen");
  EXPECT_EQ(Work.numberOfPages, 2);
  EXPECT_EQ(port.getAllWorks(4).size(), 4u);
  EXPECT_EQ(port.getWorksByTitle(u"digt", 100).size(), 45u);
  // The search for \"digt\" above finds 45 works; skipping 40 of them leaves 5, and the first of
  // these is number 41. Offsets therefore count from zero while the titles count from one.
  const auto Titled = port.getWorksByTitleStartFrom(u"Digt", 20, 40);
  ASSERT_EQ(Titled.size(), 5u);
  EXPECT_EQ(Titled[0].title, u"Digt nr. 41");
  EXPECT_EQ(port.getWorksByAuthor(u"1", 10).size(), 3u);
  // The author has 3 works, so skipping 1 leaves exactly the 2 asked for, beginning with the
  // second, 102.
  const auto ByAuthor = port.getWorksByAuthorStartFrom(u"1", 2, 1);
  ASSERT_EQ(ByAuthor.size(), 2u);
  EXPECT_EQ(ByAuthor[0].workID, 102);
  // Page numbers are text, unlike the numeric ids, and an empty string marks a missing neighbour:
  // the first page has no previous one and page 3, the last, has no next one.
  const auto First = port.getFirstPage(u"101");
  EXPECT_EQ(First.workID, 101);
  EXPECT_EQ(First.pageNumber, u"1");
  EXPECT_EQ(First.prevPageNumber, u"");
  EXPECT_EQ(First.nextPageNumber, u"2");
  const auto Last = port.getPage(u"101", u"3");
  EXPECT_EQ(Last.pageNumber, u"3");
  EXPECT_EQ(Last.prevPageNumber, u"2");
  EXPECT_EQ(Last.nextPageNumber, u"");
  EXPECT_NE(Last.text.find(u"<pb n='3'/>"), WideString::npos);
  EXPECT_NE(port.getAuthorPortrait(u"4").text.find(u"<h1>Herman Bang</h1>"), WideString::npos);
  EXPECT_NE(port.getPeriodPortrait(u"1").text.find(u"<h1>Middelalderen</h1>"), WideString::npos);

  // Each call went out once, named and ordered as the service takes it.
  const std::string Log = archive.log();
  // A log line is the operation's name followed by tab-separated name=value pairs. The newline
  // closing each expected text pins the end of the argument list, so an extra trailing argument
  // would fail the search. Other calls may stand before or after the line.
  for (const char* Line :
       {"getAuthor\tauthorId=1\n", "getAuthorsStartFrom\tmaxNumberOfAuthors=3\tstartFrom=2\n",
        "getAuthorsByNameStartFrom\tnameStart=Forfatter\tmaxNumberOfAuthors=20"
        "\tstartFrom=20\n",
        "getWorksByTitleStartFrom\ttitleStart=Digt\tmaxNumberOfWorks=20"
        "\tstartFrom=40\n",
        "getPage\tworkId=101\tpageNumber=3\n", "getPeriodPortrait\tperiodId=1\n"}) {
    SCOPED_TRACE(Line);
    EXPECT_NE(Log.find(Line), std::string::npos) << Log;
  }
}

TEST_F(SearchPort, TextArgumentsTravelEscapedAndAsUtf8)
{
  // A search without matches gives an empty list, not an error. The log shows the text as the
  // service understood it after parsing the XML, so finding the plain & and < there proves that
  // they were escaped on the way; the closing tab proves that nothing was added to the value.
  const auto Found = port.getWorksByTitleStartFrom(u"klæder & <x>", 20, 0);
  EXPECT_TRUE(Found.empty());
  EXPECT_NE(archive.log().find("titleStart=klæder & <x>\t"), std::string::npos) << archive.log();
  // A character XML cannot carry is refused before anything is sent.
  try {
    // The text is two characters long, an \"a\" and the control character U+0001, which XML 1.0
    // does not allow even as a character reference. The error kind is Request, which sets it apart
    // from failures of the service or the connection.
    port.getAuthorsByName(WideString(u"a\x01", 2));
    FAIL() << "no error";
  } catch (const ArchiveError& E) {
    EXPECT_EQ(E.Kind, ArchiveErrorKind::Request);
    EXPECT_EQ(E.Message, "The archive cannot be asked: the text holds the character U+0001, "
                         "which cannot be sent");
  }
}

TEST_F(SearchPort, EachFailureOfTheServiceRaisesItsOwnMessage)
{
  struct Case {
    const char* mode;
    ArchiveErrorKind kind;
    const char* message;
  };
  // Messages that end in a colon and a blank leave out the detail that follows, such as the XML
  // parser's wording. The last two cases are well-formed replies that fail at a later stage: a
  // field whose text is no number, and a record of another type than the one asked for.
  const Case Cases[] = {
      {"fault", ArchiveErrorKind::Fault,
       "The archive reported an error: The archive is closed for maintenance"},
      {"http500", ArchiveErrorKind::Transport, "The archive answered with an error (HTTP 500)."},
      {"truncated", ArchiveErrorKind::BadReply,
       "The archive's reply cannot be read: reply, line 1: "},
      {"cutoff", ArchiveErrorKind::Transport, "The archive cannot be reached: "},
      {"wrongtypes", ArchiveErrorKind::BadReply,
       "The archive's reply cannot be read: \"seventeen\" in <authorID> is not a number"},
      {"wrongrecord", ArchiveErrorKind::BadReply,
       "The archive's reply cannot be read: it holds arcsvc_rurLumivox_Portrait where "
       "arcsvc_rurLumivox_Author was expected"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.mode);
    // A mode stays in force until another is set, which is why \"normal\" has to be restored after
    // the loop before the port can be shown to work again.
    archive.setMode(C.mode);
    try {
      port.getAuthor(u"1");
      ADD_FAILURE() << "no error";
    } catch (const ArchiveError& E) {
      EXPECT_EQ(E.Kind, C.kind) << E.Message;
      // Compares no more than the length of the expected text, so the variable end of a message is
      // ignored.
      EXPECT_EQ(E.Message.substr(0, std::string(C.message).size()), C.message);
    }
  }
  // An unknown id is the service's own fault, and the port goes on working.
  archive.setMode("normal");
  try {
    port.getWork(u"999");
    ADD_FAILURE() << "no error";
  } catch (const ArchiveError& E) {
    EXPECT_EQ(E.Kind, ArchiveErrorKind::Fault);
    EXPECT_EQ(E.Message, "The archive reported an error: No work 999");
  }
  EXPECT_EQ(port.getWork(u"101").workID, 101);
}

TEST_F(SearchPort, ACallIsBoundedInTimeAndFailsAsATransportError)
{
  EXPECT_EQ(port.limits().connectTimeoutMs, 15000);
  EXPECT_EQ(port.limits().timeoutMs, 60000);
  archive.setMode("slow");
  // Starts from the current limits so that the connect timeout keeps its value and just the total
  // time is shortened.
  net::Limits Short = port.limits();
  Short.timeoutMs = 300;
  port.setLimits(Short);
  const auto Start = std::chrono::steady_clock::now();
  try {
    port.getPeriods();
    ADD_FAILURE() << "no error";
  } catch (const ArchiveError& E) {
    EXPECT_EQ(E.Kind, ArchiveErrorKind::Transport);
    EXPECT_EQ(E.Message, "The archive cannot be reached: The server did not answer in time.");
  }
  // The bound is far below the default of 60000 ms, so passing it shows that the 300 ms limit was
  // the one applied, with ample room for a busy machine.
  EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(4));
}

TEST(SearchPortTypeFactory, AnEmptyAddressIsTheBuiltInOneAndOnlyHttpIsTaken)
{
  EXPECT_EQ(GetSearchPortType(false, "")->endpoint(), ArchiveEndpointAddress);
  EXPECT_EQ(GetSearchPortType(true, "")->endpoint(), ArchiveEndpointAddress);
  // An address that is given is kept exactly as written, path included.
  EXPECT_EQ(GetSearchPortType(false, "http://127.0.0.1:9/xws/RurLumivox")->endpoint(),
            "http://127.0.0.1:9/xws/RurLumivox");
  // A refused address yields a null result instead of an exception, so a caller has to test the
  // pointer before using it.
  EXPECT_EQ(GetSearchPortType(false, "file:///etc/passwd"), nullptr);
  EXPECT_EQ(GetSearchPortType(false, "nonsense"), nullptr);
  // Nothing listens at the built-in address: a clear transport error at once.
  try {
    GetSearchPortType(false, "")->getPeriods();
    FAIL() << "no error";
  } catch (const ArchiveError& E) {
    EXPECT_EQ(E.Kind, ArchiveErrorKind::Transport);
  }
}

// ---- The reply reader, without a service ---------------------------------------

std::string envelope(const std::string& Body)
{
  // Declares the prefixes that the bodies below rely on: xsi for nil and type, enc for arrays, t
  // for item types. Body is inserted unescaped, so a test can place multiRef elements beside the
  // response element.
  return "<?xml version='1.0'?><e:Envelope xmlns:e='http://schemas.xmlsoap.org/soap/envelope/'"
         " xmlns:xsi='http://www.w3.org/2001/XMLSchema-instance'"
         " xmlns:enc='http://schemas.xmlsoap.org/soap/encoding/' xmlns:t='urn:t'><e:Body>" +
         Body + "</e:Body></e:Envelope>";
}

TEST(SoapReply, RecordsAreReadByTheirFieldNamesWhateverTheSpelling)
{
  // No types, fields in another order, an unknown field, a nil, a reference.
  const auto Author = decodeSoapReply<arcsvc_rurLumivox_Author>(envelope(
      "<r:getAuthorResponse xmlns:r='RurLumivox'><return href='#a'/></r:getAuthorResponse>"
      "<multiRef id='a'><name>X &amp; Y</name><extra><deep/></extra><authorID> 7 </authorID>"
      "<img xsi:nil='true'/><birthYear href='#y'/></multiRef><multiRef id='y'>-12</multiRef>"));
  // The blanks around the 7 are dropped before the number is read.
  EXPECT_EQ(Author.authorID, 7);
  EXPECT_EQ(Author.name, u"X & Y");
  // The value lies behind a second reference, from the birthYear field to the multiRef \"y\", so
  // references are followed for single fields as well as for whole records.
  EXPECT_EQ(Author.birthYear, -12);
  EXPECT_EQ(Author.img, u"");
  // An array typed with its item type, and an empty one.
  const auto Works = decodeSoapReply<ArrayOfarcsvc_rurLumivox_Work>(
      envelope("<R><return xsi:type='enc:Array' enc:arrayType='t:arcsvc_rurLumivox_Work[2]'>"
               "<item><workID>1</workID></item><item><workID>2</workID></item></return></R>"));
  // The items carry no type of their own; the array's item type is enough to read them.
  ASSERT_EQ(Works.size(), 2u);
  EXPECT_EQ(Works[1].workID, 2);
  // For a list, both an empty result element and a missing one mean no entries. For a single
  // record a missing result is an error, as the next test shows.
  EXPECT_TRUE(decodeSoapReply<ArrayOfarcsvc_rurLumivox_Work>(envelope("<R><return/></R>")).empty());
  EXPECT_TRUE(decodeSoapReply<ArrayOfarcsvc_rurLumivox_Work>(envelope("<R/>")).empty());
}

TEST(SoapReply, WhatIsNotAnAnswerOfTheExpectedFormIsRefused)
{
  struct Case {
    const char* what;
    std::string bytes;
    const char* message;
  };
  // The cases go from the outside inwards: XML, envelope, body, result, references, field values.
  // 2147483648 is one more than the largest signed 32-bit number, so it must be refused and not
  // wrap to a negative id. In the circle, element \"a\" refers to itself, and following it without
  // a check would never end. A document type is refused even when it declares no entity.
  const Case Cases[] = {
      {"not XML", "HTTP fine", "reply, line 1: "},
      {"not SOAP", "<html/>", "it is not a SOAP envelope"},
      {"no body", "<Envelope/>", "the envelope has no body"},
      {"no result", envelope("<R/>"), "it holds no arcsvc_rurLumivox_Page"},
      {"a nil result", envelope("<R><return xsi:nil='true'/></R>"),
       "it holds no arcsvc_rurLumivox_Page"},
      {"a dangling reference", envelope("<R><return href='#nope'/></R>"),
       "the reference \"#nope\" names nothing in the reply"},
      {"an outside reference", envelope("<R><return href='http://x/y'/></R>"),
       "the reference \"http://x/y\" is not inside the reply"},
      {"a circle", envelope("<R><return href='#a'/></R><m id='a' href='#a'/>"),
       "its references go round in a circle"},
      {"a number too large", envelope("<R><return><workID>2147483648</workID></return></R>"),
       "\"2147483648\" in <workID> is not a number"},
      {"a record inside a text", envelope("<R><return><text><b>x</b></text></return></R>"),
       "The element <text> holds elements, not a value"},
      {"a document type",
       "<!DOCTYPE e><Envelope><Body><R><return><text>x</text></return></R></Body></Envelope>",
       "it declares a document type"},
      {"an entity",
       "<!DOCTYPE e [<!ENTITY x 'y'>]><Envelope><Body><R><return><text>&x;</text></return></R>"
       "</Body></Envelope>",
       "reply: the document declares entities"},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.what);
    try {
      // Everything is decoded as a page, which is why the messages about a missing result name
      // that type.
      decodeSoapReply<arcsvc_rurLumivox_Page>(C.bytes);
      ADD_FAILURE() << "no error";
    } catch (const ArchiveError& E) {
      EXPECT_EQ(E.Kind, ArchiveErrorKind::BadReply);
      const std::string Expected = std::string("The archive's reply cannot be read: ") + C.message;
      EXPECT_EQ(E.Message.substr(0, Expected.size()), Expected);
    }
  }
}

TEST(SoapReply, AFaultRaisesTheServicesReason)
{
  const std::string Fault = envelope("<e:Fault><faultcode>e:Client</faultcode>"
                                     "<faultstring>No such author</faultstring></e:Fault>");
  // A fault has to be noticed before a record or a list is looked for; otherwise the first two
  // calls would complain of a missing or wrong result. The third does the check by itself, with no
  // type to decode.
  for (const auto& Decode : std::vector<std::function<void()>>{
           [&] { decodeSoapReply<arcsvc_rurLumivox_Author>(Fault); },
           [&] { decodeSoapReply<ArrayOfarcsvc_rurLumivox_Period>(Fault); },
           [&] { throwIfSoapFault(Fault); }}) {
    try {
      Decode();
      ADD_FAILURE() << "no error";
    } catch (const ArchiveError& E) {
      EXPECT_EQ(E.Kind, ArchiveErrorKind::Fault);
      EXPECT_EQ(E.Message, "The archive reported an error: No such author");
    }
  }
  // Text that cannot be parsed is no fault to this function and passes silently. Reporting it as
  // BadReply is the work of decodeSoapReply.
  EXPECT_NO_THROW(throwIfSoapFault("not even XML"));
}

} // namespace
} // namespace lumivox::qw5
