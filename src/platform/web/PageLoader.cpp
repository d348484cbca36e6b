/*
 * Fetches one resource at a time and reports the outcome as a Resource, whose ok stays false and
 * whose message is filled on failure. Addresses are split by scheme: file addresses are turned
 * into a canonical path, checked against the program's folders and the user's files, and read
 * whole; http and https go through one Transfer that is made on first use and kept. The folders
 * and user files must be registered before the fetch that relies on them. Both routes share the
 * size caps by kind.
 */
#include "platform/web/PageLoader.h"

#include "platform/net/Transfer.h"
#include "platform/web/Url.h"

#include <fstream>
#include <system_error>

namespace lumivox::web {

namespace fs = std::filesystem;

namespace {

std::string megabytes(std::int64_t Bytes)
{
  // Whole megabytes, rounded down: the page cap of 8388608 bytes reads "8 MB".
  return std::to_string(Bytes / (1024 * 1024)) + " MB";
}

std::string typeOfFile(const fs::path& Path)
{
  std::string Ext = Path.extension().string();
  for (char& C : Ext)
    C = static_cast<char>(std::tolower(static_cast<unsigned char>(C)));
  if (Ext == ".htm" || Ext == ".html")
    return "text/html";
  if (Ext == ".xml" || Ext == ".xsl")
    return "text/xml";
  if (Ext == ".css")
    return "text/css";
  if (Ext == ".txt")
    return "text/plain";
  if (Ext == ".png")
    return "image/png";
  if (Ext == ".jpg" || Ext == ".jpeg")
    return "image/jpeg";
  if (Ext == ".gif")
    return "image/gif";
  return "application/octet-stream";
}

bool under(const fs::path& Path, const fs::path& Folder)
{
  // Compares component by component, not as text, so "/app/data2/x" does not count as under
  // "/app/data". A path equal to the folder does count.
  auto P = Path.begin();
  for (auto F = Folder.begin(); F != Folder.end(); ++F, ++P) {
    if (F->empty())
      continue; // a trailing separator
    if (P == Path.end() || *P != *F)
      return false;
  }
  return true;
}

fs::path canonicalPath(const fs::path& Path)
{
  std::error_code Ec;
  // Resolves links and ".." in the part of the path that exists, so that two spellings of one
  // place compare equal. The rest need not exist, which lets a missing file get as far as its own
  // error message.
  fs::path C = fs::weakly_canonical(fs::absolute(Path, Ec), Ec);
  return Ec ? Path.lexically_normal() : C;
}

} // namespace

PageLoader::PageLoader() = default;
PageLoader::~PageLoader() = default;

void PageLoader::setProgramFolders(std::vector<fs::path> Folders)
{
  // Replaces the earlier list, while allowUserFile adds to its own. Both store canonical paths
  // because fileAllowed compares them with a canonical path.
  m_folders.clear();
  for (const fs::path& F : Folders)
    m_folders.push_back(canonicalPath(F));
}

void PageLoader::allowUserFile(const fs::path& File)
{
  m_userFiles.push_back(canonicalPath(File));
}

std::int64_t PageLoader::capOf(ResourceKind Kind)
{
  switch (Kind) {
  case ResourceKind::Page:
  case ResourceKind::Frame:
    return 8 << 20;
  case ResourceKind::StyleSheet:
    return 1 << 20;
  case ResourceKind::Image:
    return 4 << 20;
  }
  // Reached only by a value outside the enum; it gets the small cap.
  return 1 << 20;
}

void PageLoader::cancel()
{
  // There is no transfer until the first http fetch, and reading a file does not look at this.
  if (m_transfer)
    m_transfer->cancel();
}

fs::path PageLoader::filePath(const std::string& Address)
{
  const Url U = Url::parse(Address);
  if (U.scheme != "file")
    return {};
  // Decoded before the backslashes are turned, so an encoded one (%5C) becomes a slash as well.
  std::string Path = percentDecode(U.path);
  for (char& C : Path)
    if (C == '\\')
      C = '/';
  // "file://folder/x" written without the third slash names a path too.
  if (U.hasAuthority && !U.authority.empty() && U.authority != "localhost")
    Path = "/" + U.authority + (Path.empty() || Path[0] == '/' ? "" : "/") + Path;
  if (Path.empty())
    return {};
  return fs::path(Path);
}

bool PageLoader::fileAllowed(const fs::path& Canonical, ResourceKind Kind) const
{
  // Program folders admit every kind. With "/docs/a.html" opened by the user, the image
  // "/docs/img/b.png" passes, and so does "/docs/c.html" as a frame, but not as a page of its own.
  for (const fs::path& F : m_folders)
    if (under(Canonical, F))
      return true;
  for (const fs::path& U : m_userFiles) {
    if (Canonical == U)
      return true;
    // What a page the user opened uses may come from beside it.
    if (Kind != ResourceKind::Page && under(Canonical, U.parent_path()))
      return true;
  }
  return false;
}

Resource PageLoader::fetchFile(const std::string& Address, ResourceKind Kind)
{
  Resource R;
  R.finalUrl = Address;
  const fs::path Path = filePath(Address);
  if (Path.empty()) {
    R.message = "This address names no file: " + Address;
    return R;
  }
  // The path that is checked is also the one that is opened, so a link or ".." cannot lead from an
  // allowed folder to a file elsewhere. The check comes before the tests on disk, so a refused
  // address does not reveal whether the file exists.
  const fs::path C = canonicalPath(Path);
  if (!fileAllowed(C, Kind)) {
    R.message = "This file may not be shown here: " + Path.string();
    return R;
  }
  std::error_code Ec;
  if (!fs::is_regular_file(C, Ec)) {
    R.message = fs::exists(C, Ec) ? "This is not a file that can be shown: " + Path.string()
                                  : "The file does not exist: " + Path.string();
    return R;
  }
  const auto Size = fs::file_size(C, Ec);
  // Ec is tested first, as Size means nothing after an error. A file of exactly the cap still
  // passes.
  if (Ec || static_cast<std::int64_t>(Size) > capOf(Kind)) {
    R.message =
        "The file is too large to show (over " + megabytes(capOf(Kind)) + "): " + Path.string();
    return R;
  }
  std::ifstream In(C, std::ios::binary);
  R.bytes.assign(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  // A file that could not be opened has its fail bit set and ends here; an empty file is a success
  // with no bytes.
  if (!In.good() && !In.eof()) {
    R.message = "The file could not be read: " + Path.string();
    return R;
  }
  R.contentType = typeOfFile(C);
  R.ok = true;
  return R;
}

Resource PageLoader::fetch(const std::string& Address, ResourceKind Kind,
                           const std::string& Referrer)
{
  const Url U = Url::parse(Address);
  if (U.scheme == "file") {
    // An empty Referrer passes, being the program's own navigation; a page that is itself a file
    // may ask for others, subject to fileAllowed.
    if (!Referrer.empty() && Url::parse(Referrer).scheme != "file") {
      Resource R;
      R.finalUrl = Address;
      R.message = "A web page may not open files on this computer: " + Address;
      return R;
    }
    // The fragment is a place within the page, not part of the file name: "a.html#top" must open
    // "a.html".
    return fetchFile(Url::parse(Address).withoutFragment(), Kind);
  }
  Resource R;
  R.finalUrl = Address;
  if (U.scheme != "http" && U.scheme != "https") {
    R.message = "This kind of address cannot be opened: " + Address;
    return R;
  }
  // Set anew for each fetch, because the cap depends on Kind and the timeout may have changed
  // since the transfer was made.
  net::Limits Limits;
  Limits.timeoutMs = m_timeoutMs;
  Limits.maxBytes = capOf(Kind);
  if (!m_transfer)
    m_transfer = std::make_unique<net::Transfer>(Limits);
  else
    m_transfer->setLimits(Limits);
  net::HttpRequest Request;
  Request.url = U.withoutFragment();
  Request.maxRedirects = 10;
  Request.headers = {
      "User-Agent: Mozilla/5.0 (compatible; Lumivox/5.0)",
      Kind == ResourceKind::Image ? "Accept: image/*"
      : Kind == ResourceKind::StyleSheet
          ? "Accept: text/css,text/xsl,*/*;q=0.1"
          : "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8"};
  const net::HttpResponse Reply = m_transfer->http(Request);
  // Set before the error is looked at, so a failed fetch also tells where it ended.
  R.finalUrl = Reply.finalUrl.empty() ? Request.url : Reply.finalUrl;
  R.contentType = Reply.contentType;
  switch (Reply.error.kind) {
  case net::ErrorKind::None:
    R.ok = true;
    R.bytes = Reply.body;
    return R;
  case net::ErrorKind::HttpStatus:
    R.message = Reply.status == 404 ? "The page was not found (404): " + Request.url
                                    : "The server refused the page (" +
                                          std::to_string(Reply.status) + "): " + Request.url;
    return R;
  case net::ErrorKind::TooManyRedirects:
    R.message = "The page redirects in a loop and never arrives: " + Request.url;
    return R;
  case net::ErrorKind::TooLarge:
    R.message =
        "The page is too large to show (over " + megabytes(capOf(Kind)) + "): " + Request.url;
    return R;
  case net::ErrorKind::TimedOut:
    R.message = "The page did not arrive in time: " + Request.url;
    return R;
  case net::ErrorKind::Refused:
    R.message = "Nothing answers at this address: " + Request.url;
    return R;
  case net::ErrorKind::NameNotResolved:
    R.message = "The address is unknown: " + Request.url;
    return R;
  case net::ErrorKind::TlsFailed:
    R.message = "The secure connection failed: " + Request.url;
    return R;
  case net::ErrorKind::Cancelled:
    R.message = "The loading was stopped: " + Request.url;
    return R;
  default:
    R.message = "The page could not be loaded: " + Request.url +
                (Reply.error.message.empty() ? "" : " (" + Reply.error.message + ")");
    return R;
  }
}

} // namespace lumivox::web
