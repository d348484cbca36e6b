/*
 * Turns a call on the archive into one SOAP request over HTTP and its reply into records. The
 * public methods hand their operation and arguments to call, which chains buildArchiveRequest,
 * exchange and decodeSoapReply, so arguments are checked against the Operations table before
 * anything is sent. ArchiveError carries a kind that tells at which stage a call failed. Between
 * calls an instance keeps its address and transfer object, but no results. GetSearchPortType
 * settles the address and can return null.
 */
#include "qw5/archive/SearchPortType.h"

#include "platform/os/CodePage.h"
#include "platform/xml/XmlDocument.h"
#include "qw5/archive/ArchiveError.h"
#include "qw5/archive/SoapReply.h"

#include <cstdio>

namespace lumivox::qw5 {

namespace {

using Op = ArchiveOperation;
constexpr ArchiveArgKind T = ArchiveArgKind::Text;
constexpr ArchiveArgKind I = ArchiveArgKind::Integer;

// The rows must stand in the order of the enum, because archiveOperationInfo uses the enum value
// as the index and does not compare the operation field. Unused argument places keep a null name,
// so loops must stop at argCount and not at the array's size of 3.
constexpr ArchiveOperationInfo Operations[] = {
    {Op::getAuthor, "getAuthor", {{{"authorId", T}}}, 1},
    {Op::getAuthors, "getAuthors", {}, 0},
    {Op::getAuthorsStartFrom,
     "getAuthorsStartFrom",
     {{{"maxNumberOfAuthors", I}, {"startFrom", I}}},
     2},
    {Op::getAuthorsByName, "getAuthorsByName", {{{"nameStart", T}}}, 1},
    {Op::getAuthorsByNameStartFrom,
     "getAuthorsByNameStartFrom",
     {{{"nameStart", T}, {"maxNumberOfAuthors", I}, {"startFrom", I}}},
     3},
    {Op::getPeriod, "getPeriod", {{{"periodId", T}}}, 1},
    {Op::getPeriods, "getPeriods", {}, 0},
    {Op::getWork, "getWork", {{{"workId", T}}}, 1},
    {Op::getAllWorks, "getAllWorks", {{{"maxNumberOfWorks", I}}}, 1},
    {Op::getWorksByTitle, "getWorksByTitle", {{{"titleStart", T}, {"maxNumberOfWorks", I}}}, 2},
    {Op::getWorksByTitleStartFrom,
     "getWorksByTitleStartFrom",
     {{{"titleStart", T}, {"maxNumberOfWorks", I}, {"startFrom", I}}},
     3},
    {Op::getWorksByAuthor, "getWorksByAuthor", {{{"authorId", T}, {"maxNumberOfWorks", I}}}, 2},
    {Op::getWorksByAuthorStartFrom,
     "getWorksByAuthorStartFrom",
     {{{"authorId", T}, {"maxNumberOfWorks", I}, {"startFrom", I}}},
     3},
    {Op::getPage, "getPage", {{{"workId", T}, {"pageNumber", T}}}, 2},
    {Op::getFirstPage, "getFirstPage", {{{"workId", T}}}, 1},
    {Op::getAuthorPortrait, "getAuthorPortrait", {{{"authorId", T}}}, 1},
    {Op::getPeriodPortrait, "getPeriodPortrait", {{{"periodId", T}}}, 1},
};

// Catches a row that was forgotten or added, but not two rows that changed places.
static_assert(std::size(Operations) == 17);

// For element content only, as quotes are left alone. Each source character is looked at once, so
// the ampersand of an added entity is not escaped again. Working byte by byte suits UTF-8, whose
// multi-byte characters contain no ASCII bytes.
std::string escaped(const std::string& Utf8)
{
  std::string Out;
  for (char C : Utf8) {
    switch (C) {
    case '&':
      Out += "&amp;";
      break;
    case '<':
      Out += "&lt;";
      break;
    case '>':
      Out += "&gt;";
      break;
    // An XML parser turns a bare carriage return into a line feed; as a character reference it
    // reaches the service unchanged.
    case '\r':
      Out += "&#13;";
      break;
    default:
      Out += C;
    }
  }
  return Out;
}

// Raised while the request is being built, so nothing has been sent when the caller sees this
// kind.
[[noreturn]] void badRequest(const std::string& Why)
{
  throw ArchiveError(ArchiveErrorKind::Request, "The archive cannot be asked: " + Why);
}

// The part before "://" in lower case, so "HTTP" and "http" compare equal. An address without
// "://" gives an empty text, which GetSearchPortType turns down. Only ASCII letters are changed,
// whatever the locale.
std::string scheme(const std::string& Address)
{
  const auto Colon = Address.find("://");
  std::string S = Colon == std::string::npos ? "" : Address.substr(0, Colon);
  for (char& C : S)
    C = static_cast<char>(C >= 'A' && C <= 'Z' ? C - 'A' + 'a' : C);
  return S;
}

} // namespace

// The index is not checked: the value must be one of the enumerators. The reference is to the
// constant table and stays valid for the whole run.
const ArchiveOperationInfo& archiveOperationInfo(ArchiveOperation Operation)
{
  return Operations[static_cast<std::size_t>(Operation)];
}

std::string buildArchiveRequest(ArchiveOperation Operation, const std::vector<ArchiveValue>& Args)
{
  const ArchiveOperationInfo& Info = archiveOperationInfo(Operation);
  // Checked first, since the loop below reads Args by the table's count.
  if (static_cast<int>(Args.size()) != Info.argCount)
    badRequest(std::string(Info.name) + " takes " + std::to_string(Info.argCount) + " arguments");
  std::string Out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                    "<SOAP-ENV:Envelope"
                    " xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\""
                    " xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\""
                    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
                    " xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                    "<SOAP-ENV:Body"
                    " SOAP-ENV:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">";
  // The operation's element carries the namespace prefix, while the argument elements below are
  // written without one.
  Out += "<NS1:" + std::string(Info.name) + " xmlns:NS1=\"" + ArchiveOperationNamespace + "\">";
  for (int A = 0; A < Info.argCount; ++A) {
    const ArchiveArg& Arg = Info.args[static_cast<std::size_t>(A)];
    const ArchiveValue& Value = Args[static_cast<std::size_t>(A)];
    Out += "<" + std::string(Arg.name);
    if (Arg.kind == ArchiveArgKind::Integer) {
      // The variant gives null when it holds the other kind, so a text passed for a number is
      // refused here instead of being converted.
      const int* Number = std::get_if<int>(&Value);
      if (!Number)
        badRequest(std::string(Arg.name) + " is a number");
      Out += " xsi:type=\"xsd:int\">" + std::to_string(*Number);
    } else {
      const WideString* Text = std::get_if<WideString>(&Value);
      if (!Text)
        badRequest(std::string(Arg.name) + " is a text");
      // Escaping cannot help with characters that XML forbids altogether, so they are looked for
      // before the text is written. A negative result means there are none.
      if (const long Bad = xml::firstUnwritableChar(*Text); Bad >= 0) {
        // Room enough for the longest case: "U+", 16 hex digits of a 64-bit long and the closing
        // zero make 19 bytes. Character 1 is shown as "U+0001".
        char Code[24];
        std::snprintf(Code, sizeof Code, "U+%04lX", Bad);
        badRequest("the text holds the character " + std::string(Code) + ", which cannot be sent");
      }
      Out += " xsi:type=\"xsd:string\">" + escaped(toUtf8(*Text));
    }
    Out += "</" + std::string(Arg.name) + ">";
  }
  Out += "</NS1:" + std::string(Info.name) + "></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  return Out;
}

std::string archiveImageFolder(const std::string& EndpointAddress)
{
  // The search for the path starts 3 characters on, past "://", so that its own slashes are not
  // taken for the start of the path. If there is no path, the position is npos and substr keeps
  // the whole address.
  const auto Host = EndpointAddress.find("://");
  const auto Path =
      Host == std::string::npos ? std::string::npos : EndpointAddress.find('/', Host + 3);
  return EndpointAddress.substr(0, Path) + "/rur_pub/images/ff_foto/";
}

net::Limits archiveCallLimits()
{
  // The connection time is a part of the whole: 15 s of the 60 s. The size bound is 16777216
  // bytes. Both constructors start with these values, and setLimits can replace them.
  return {.timeoutMs = 60000, .maxBytes = 16 * 1024 * 1024, .connectTimeoutMs = 15000};
}

SearchPortType::SearchPortType(std::string EndpointAddress)
    : m_endpoint(std::move(EndpointAddress)), m_transfer(archiveCallLimits())
{
}

SearchPortType::SearchPortType(std::string EndpointAddress, Clock& clock)
    : m_endpoint(std::move(EndpointAddress)), m_transfer(archiveCallLimits(), clock)
{
}

// Sends the request and returns the body of a 200 answer; other outcomes raise. The checks run
// from the most telling reason to the most general one.
std::string SearchPortType::exchange(const std::string& Request)
{
  net::HttpRequest R;
  R.url = m_endpoint;
  R.method = "POST";
  R.body = Request;
  R.contentType = "text/xml; charset=utf-8";
  // SOAP 1.1 over HTTP asks for this header; the quoted empty value says that the address itself
  // tells the purpose of the request.
  R.headers = {"SOAPAction: \"\""};
  // A redirect is not followed, so the request goes to the configured address and nowhere else.
  R.maxRedirects = 0;
  net::HttpResponse Answer = m_transfer.http(R);
  // Must come before the general error check, which would report a fault as a mere failure to
  // connect. When the body holds no fault, throwIfSoapFault returns and the status is reported
  // instead.
  if (Answer.error.kind == net::ErrorKind::HttpStatus) {
    // SOAP 1.1 sends a fault with status 500: the service's own reason.
    throwIfSoapFault(Answer.body);
    throw ArchiveError(ArchiveErrorKind::Transport, "The archive answered with an error (HTTP " +
                                                        std::to_string(Answer.status) + ").");
  }
  if (!Answer.error.ok())
    throw ArchiveError(ArchiveErrorKind::Transport,
                       "The archive cannot be reached: " + Answer.error.message);
  // Other statuses may pass as successes and still bring no result, such as 204, which has no
  // body.
  if (Answer.status != 200)
    throw ArchiveError(ArchiveErrorKind::Transport,
                       "The archive gave no answer (HTTP " + std::to_string(Answer.status) + ").");
  // A member of a local object is not moved by itself on return; without the move a large reply
  // would be copied.
  return std::move(Answer.body);
}

// Result selects the decodeSoapReply specialisation and must fit the operation, which the compiler
// cannot check. The values must follow the order of the table row.
template <typename Result>
Result SearchPortType::call(ArchiveOperation Operation, const std::vector<ArchiveValue>& Args)
{
  return decodeSoapReply<Result>(exchange(buildArchiveRequest(Operation, Args)));
}

// Asks for a single record: a reply without one, or with a nil one, raises BadReply, so the caller
// need not test for an empty author.
arcsvc_rurLumivox_Author SearchPortType::getAuthor(const WideString& authorId)
{
  return call<arcsvc_rurLumivox_Author>(Op::getAuthor, {authorId});
}

ArrayOfarcsvc_rurLumivox_Author SearchPortType::getAuthors()
{
  // The empty braces make an empty argument list, matching the row's count of 0.
  return call<ArrayOfarcsvc_rurLumivox_Author>(Op::getAuthors, {});
}

ArrayOfarcsvc_rurLumivox_Author SearchPortType::getAuthorsStartFrom(int maxNumberOfAuthors,
                                                                    int startFrom)
{
  return call<ArrayOfarcsvc_rurLumivox_Author>(Op::getAuthorsStartFrom,
                                               {maxNumberOfAuthors, startFrom});
}

// A list call with no matches returns an empty vector and does not raise, unlike the calls for one
// record.
ArrayOfarcsvc_rurLumivox_Author SearchPortType::getAuthorsByName(const WideString& nameStart)
{
  return call<ArrayOfarcsvc_rurLumivox_Author>(Op::getAuthorsByName, {nameStart});
}

ArrayOfarcsvc_rurLumivox_Author
SearchPortType::getAuthorsByNameStartFrom(const WideString& nameStart, int maxNumberOfAuthors,
                                          int startFrom)
{
  // The text comes first and the two numbers after it, as in the row. Swapping the numbers would
  // still pass the checks, since both are integers.
  return call<ArrayOfarcsvc_rurLumivox_Author>(Op::getAuthorsByNameStartFrom,
                                               {nameStart, maxNumberOfAuthors, startFrom});
}

arcsvc_rurLumivox_Period SearchPortType::getPeriod(const WideString& periodId)
{
  return call<arcsvc_rurLumivox_Period>(Op::getPeriod, {periodId});
}

ArrayOfarcsvc_rurLumivox_Period SearchPortType::getPeriods()
{
  return call<ArrayOfarcsvc_rurLumivox_Period>(Op::getPeriods, {});
}

arcsvc_rurLumivox_Work SearchPortType::getWork(const WideString& workId)
{
  return call<arcsvc_rurLumivox_Work>(Op::getWork, {workId});
}

ArrayOfarcsvc_rurLumivox_Work SearchPortType::getAllWorks(int maxNumberOfWorks)
{
  // The braces make a list with one value, not a vector of that many elements: a list constructor
  // is preferred for braces.
  return call<ArrayOfarcsvc_rurLumivox_Work>(Op::getAllWorks, {maxNumberOfWorks});
}

ArrayOfarcsvc_rurLumivox_Work SearchPortType::getWorksByTitle(const WideString& titleStart,
                                                              int maxNumberOfWorks)
{
  return call<ArrayOfarcsvc_rurLumivox_Work>(Op::getWorksByTitle, {titleStart, maxNumberOfWorks});
}

ArrayOfarcsvc_rurLumivox_Work SearchPortType::getWorksByTitleStartFrom(const WideString& titleStart,
                                                                       int maxNumberOfWorks,
                                                                       int startFrom)
{
  return call<ArrayOfarcsvc_rurLumivox_Work>(Op::getWorksByTitleStartFrom,
                                             {titleStart, maxNumberOfWorks, startFrom});
}

ArrayOfarcsvc_rurLumivox_Work SearchPortType::getWorksByAuthor(const WideString& authorId,
                                                               int maxNumberOfWorks)
{
  return call<ArrayOfarcsvc_rurLumivox_Work>(Op::getWorksByAuthor, {authorId, maxNumberOfWorks});
}

ArrayOfarcsvc_rurLumivox_Work SearchPortType::getWorksByAuthorStartFrom(const WideString& authorId,
                                                                        int maxNumberOfWorks,
                                                                        int startFrom)
{
  return call<ArrayOfarcsvc_rurLumivox_Work>(Op::getWorksByAuthorStartFrom,
                                             {authorId, maxNumberOfWorks, startFrom});
}

// The page number is text, so the prevPageNumber or nextPageNumber of a page can be passed on just
// as it came. Both are empty at the ends of a work, so test them first.
arcsvc_rurLumivox_Page SearchPortType::getPage(const WideString& workId,
                                               const WideString& pageNumber)
{
  return call<arcsvc_rurLumivox_Page>(Op::getPage, {workId, pageNumber});
}

// Needs no page number: the page returned names itself and its neighbours, from which getPage can
// go on.
arcsvc_rurLumivox_Page SearchPortType::getFirstPage(const WideString& workId)
{
  return call<arcsvc_rurLumivox_Page>(Op::getFirstPage, {workId});
}

arcsvc_rurLumivox_Portrait SearchPortType::getAuthorPortrait(const WideString& authorId)
{
  return call<arcsvc_rurLumivox_Portrait>(Op::getAuthorPortrait, {authorId});
}

arcsvc_rurLumivox_Portrait SearchPortType::getPeriodPortrait(const WideString& periodId)
{
  return call<arcsvc_rurLumivox_Portrait>(Op::getPeriodPortrait, {periodId});
}

// Sends nothing; a wrong host shows only at the first call. Callers must test the result for null
// before using it.
std::shared_ptr<SearchPortType> GetSearchPortType(bool useWSDL, const AnsiString& address)
{
  std::string Address = address;
  if (Address.empty())
    Address = useWSDL ? ArchiveWsdlAddress : ArchiveEndpointAddress;
  // Cuts the query, so an address ending in "?WSDL" loses those five characters. Without a
  // question mark find gives npos and the address stays whole.
  if (useWSDL)
    Address = Address.substr(0, Address.find('?'));
  const std::string Scheme = scheme(Address);
  if (Scheme != "http" && Scheme != "https")
    return nullptr;
  return std::make_shared<SearchPortType>(Address);
}

} // namespace lumivox::qw5
