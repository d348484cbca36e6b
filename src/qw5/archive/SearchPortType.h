#pragma once
#include "platform/net/Transfer.h"
#include "platform/vcl/Strings.h"
#include "qw5/archive/ArchiveRecords.h"

#include <array>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace lumivox::qw5 {

// Where the service lives unless the settings say otherwise. The service's
// own host is not known to us: the address must be set (section "Library",
// key "LibraryServiceAddress"), and until it is, every call fails at once with
// "name not found" instead of reaching some stranger's machine.
inline constexpr const char* ArchiveEndpointAddress =
    "http://archive.lumivox.invalid/xws/RurLumivox";
inline constexpr const char* ArchiveWsdlAddress =
    "http://archive.lumivox.invalid/xws/RurLumivox?WSDL";
// The namespace of the operations, and the one the service's types live in.
inline constexpr const char* ArchiveOperationNamespace = "RurLumivox";
inline constexpr const char* ArchiveTypeNamespace = "urn:RurLumivox-types";

// The seventeen operations, in the service's order.
enum class ArchiveOperation {
  getAuthor,
  getAuthors,
  getAuthorsStartFrom,
  getAuthorsByName,
  getAuthorsByNameStartFrom,
  getPeriod,
  getPeriods,
  getWork,
  getAllWorks,
  getWorksByTitle,
  getWorksByTitleStartFrom,
  getWorksByAuthor,
  getWorksByAuthorStartFrom,
  getPage,
  getFirstPage,
  getAuthorPortrait,
  getPeriodPortrait,
};

enum class ArchiveArgKind { Text, Integer };

struct ArchiveArg {
  const char* name = nullptr;
  ArchiveArgKind kind = ArchiveArgKind::Text;
};

// One row of the operations table: the request element's name and its
// argument elements, named and ordered as the service takes them.
struct ArchiveOperationInfo {
  ArchiveOperation operation;
  const char* name;
  std::array<ArchiveArg, 3> args;
  int argCount;
};

const ArchiveOperationInfo& archiveOperationInfo(ArchiveOperation Operation);

// An argument's value: text or a number, matching the table.
using ArchiveValue = std::variant<WideString, int>;

// The SOAP 1.1 request of one operation (RPC style, SOAP encoding), UTF-8.
// Throws ArchiveError (Request) when a text holds a character that XML cannot
// carry, or the values do not match the table.
std::string buildArchiveRequest(ArchiveOperation Operation, const std::vector<ArchiveValue>& Args);

// The service's interface: each call is one request and its reply, on the GUI
// thread, the message loop turning while it waits. Every failure raises
// ArchiveError: no connection, 15 s without a connection or 60 s without the
// whole reply (Transport), a SOAP fault (Fault), a reply of the wrong form
// (BadReply). Identifiers and page numbers travel as text.
class SearchPortType {
public:
  explicit SearchPortType(std::string EndpointAddress);
  SearchPortType(std::string EndpointAddress, Clock& clock);

  const std::string& endpoint() const { return m_endpoint; }
  const net::Limits& limits() const { return m_transfer.limits(); }
  void setLimits(const net::Limits& Limits) { m_transfer.setLimits(Limits); }

  arcsvc_rurLumivox_Author getAuthor(const WideString& authorId);
  ArrayOfarcsvc_rurLumivox_Author getAuthors();
  ArrayOfarcsvc_rurLumivox_Author getAuthorsStartFrom(int maxNumberOfAuthors, int startFrom);
  ArrayOfarcsvc_rurLumivox_Author getAuthorsByName(const WideString& nameStart);
  ArrayOfarcsvc_rurLumivox_Author getAuthorsByNameStartFrom(const WideString& nameStart,
                                                            int maxNumberOfAuthors, int startFrom);
  arcsvc_rurLumivox_Period getPeriod(const WideString& periodId);
  ArrayOfarcsvc_rurLumivox_Period getPeriods();
  arcsvc_rurLumivox_Work getWork(const WideString& workId);
  ArrayOfarcsvc_rurLumivox_Work getAllWorks(int maxNumberOfWorks);
  ArrayOfarcsvc_rurLumivox_Work getWorksByTitle(const WideString& titleStart, int maxNumberOfWorks);
  ArrayOfarcsvc_rurLumivox_Work getWorksByTitleStartFrom(const WideString& titleStart,
                                                         int maxNumberOfWorks, int startFrom);
  ArrayOfarcsvc_rurLumivox_Work getWorksByAuthor(const WideString& authorId, int maxNumberOfWorks);
  ArrayOfarcsvc_rurLumivox_Work getWorksByAuthorStartFrom(const WideString& authorId,
                                                          int maxNumberOfWorks, int startFrom);
  arcsvc_rurLumivox_Page getPage(const WideString& workId, const WideString& pageNumber);
  arcsvc_rurLumivox_Page getFirstPage(const WideString& workId);
  arcsvc_rurLumivox_Portrait getAuthorPortrait(const WideString& authorId);
  arcsvc_rurLumivox_Portrait getPeriodPortrait(const WideString& periodId);

private:
  template <typename Result>
  Result call(ArchiveOperation Operation, const std::vector<ArchiveValue>& Args);
  // The reply's bytes; a failed exchange raises.
  std::string exchange(const std::string& Request);

  std::string m_endpoint;
  net::Transfer m_transfer;
};

// The folder of the authors' portrait images, on the service's own host.
std::string archiveImageFolder(const std::string& EndpointAddress);

// The bounds of one call.
net::Limits archiveCallLimits();

// The proxy for the service. An empty address is the WSDL address when
// useWSDL, else the endpoint address. With useWSDL the address names the
// service description; the endpoint is taken as that address without its
// query (the description itself is not fetched). Empty when the address is
// not an http or https address.
std::shared_ptr<SearchPortType> GetSearchPortType(bool useWSDL, const AnsiString& address);

} // namespace lumivox::qw5
