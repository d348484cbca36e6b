/*
 * Decodes the bytes of a SOAP reply into the archive's records. A Reply parses the bytes, finds
 * the body and indexes its ids when it is constructed; throwFault must then be asked before
 * results, and record or array turns the result elements into structs, following references on the
 * way. The Record tables tie element names to struct members, so one piece of decoding code serves
 * the five record types. XML errors are turned into ArchiveError, the one kind of error callers
 * must handle. throwIfSoapFault uses the same reader just to look for a fault.
 */
#include "qw5/archive/SoapReply.h"

#include "platform/os/CodePage.h"
#include "platform/xml/XmlDocument.h"
#include "qw5/archive/ArchiveError.h"

#include <map>
#include <string>
#include <variant>
#include <vector>

namespace lumivox::qw5 {

namespace {

using xml::Node;

// Being noreturn, it can end a function that returns a value, as in results and follow.
[[noreturn]] void badReply(const std::string& Why)
{
  throw ArchiveError(ArchiveErrorKind::BadReply, "The archive's reply cannot be read: " + Why);
}

// Senders choose their prefixes freely, so names are compared without them: "SOAP-ENV:Body" and
// "soap:Body" both give "Body".
std::string localName(const std::string& Name)
{
  const auto Colon = Name.rfind(':');
  return Colon == std::string::npos ? Name : Name.substr(Colon + 1);
}

std::string localName(const Node& N)
{
  return localName(N.name());
}

std::string angled(const std::string& Name)
{
  return "<" + Name + ">";
}

// The first child element with that local name; absent when there is none.
Node childByLocalName(const Node& Parent, const std::string& Name)
{
  for (const Node& C : Parent.children())
    if (C.isElement() && localName(C) == Name)
      return C;
  // An empty node tests as false; callers rely on this to tell that the child is absent.
  return {};
}

// Leaves out the white space and other non-element nodes between the elements, so that counts and
// the first item are right in an indented reply too.
std::vector<Node> elementChildren(const Node& Parent)
{
  std::vector<Node> Out;
  for (const Node& C : Parent.children())
    if (C.isElement())
      Out.push_back(C);
  return Out;
}

// XML Schema allows both spellings of true. An element without the attribute is not nil.
bool isNil(const Node& N)
{
  const WideString Nil = N.attribute("nil");
  return Nil == u"true" || Nil == u"1";
}

// ---- The fields of each record ----------------------------------------------

template <typename R> using Field = std::variant<int R::*, WideString R::*>;

// Left undefined, so decoding a type that has no table fails when compiling and not at run time.
template <typename R> struct Record;

// A member added to the struct needs a row here, or its element is passed over. The names are
// matched exactly, case included, and the member's type decides whether the content is read as a
// number or as text.
template <> struct Record<arcsvc_rurLumivox_Author> {
  using R = arcsvc_rurLumivox_Author;
  // Compared with the type named in the reply, so it must stay the service's spelling.
  static constexpr const char* typeName = "arcsvc_rurLumivox_Author";
  static std::map<std::string, Field<R>> fields()
  {
    return {{"img", &R::img},          {"authorID", &R::authorID},   {"name", &R::name},
            {"facts", &R::facts},      {"birthYear", &R::birthYear}, {"deathYear", &R::deathYear},
            {"periodID", &R::periodID}};
  }
};

template <> struct Record<arcsvc_rurLumivox_Work> {
  using R = arcsvc_rurLumivox_Work;
  static constexpr const char* typeName = "arcsvc_rurLumivox_Work";
  static std::map<std::string, Field<R>> fields()
  {
    return {{"numberOfPages", &R::numberOfPages},
            {"workID", &R::workID},
            {"title", &R::title},
            {"authorID", &R::authorID},
            {"authorName", &R::authorName}};
  }
};

template <> struct Record<arcsvc_rurLumivox_Period> {
  using R = arcsvc_rurLumivox_Period;
  static constexpr const char* typeName = "arcsvc_rurLumivox_Period";
  static std::map<std::string, Field<R>> fields()
  {
    return {{"periodID", &R::periodID},
            {"name", &R::name},
            {"startYear", &R::startYear},
            {"endYear", &R::endYear}};
  }
};

// The page numbers are text members and so accept forms that are not decimal, while workID must be
// a number or the whole reply is refused.
template <> struct Record<arcsvc_rurLumivox_Page> {
  using R = arcsvc_rurLumivox_Page;
  static constexpr const char* typeName = "arcsvc_rurLumivox_Page";
  static std::map<std::string, Field<R>> fields()
  {
    return {{"workID", &R::workID},
            {"nextPageNumber", &R::nextPageNumber},
            {"prevPageNumber", &R::prevPageNumber},
            {"pageNumber", &R::pageNumber},
            {"pdf", &R::pdf},
            {"text", &R::text}};
  }
};

template <> struct Record<arcsvc_rurLumivox_Portrait> {
  using R = arcsvc_rurLumivox_Portrait;
  static constexpr const char* typeName = "arcsvc_rurLumivox_Portrait";
  static std::map<std::string, Field<R>> fields()
  {
    return {{"portraitID", &R::portraitID}, {"portraitType", &R::portraitType}, {"text", &R::text}};
  }
};

// ---- The reply --------------------------------------------------------------

class Reply {
public:
  explicit Reply(std::string_view Bytes)
  {
    try {
      m_doc = xml::Document::loadFromBytes(Bytes, "reply");
    } catch (const xml::XmlError& E) {
      badReply(E.Message);
    }
    // SOAP does not allow a document type in a message; refusing it also keeps out entities
    // declared by the reply.
    if (m_doc.hasDocumentType())
      badReply("it declares a document type");
    const Node Root = m_doc.root();
    if (!Root || localName(Root) != "Envelope")
      badReply("it is not a SOAP envelope");
    m_body = childByLocalName(Root, "Body");
    if (!m_body)
      badReply("the envelope has no body");
    // Needs m_body and must come before the first call of follow, which looks up references in
    // this index.
    collectIds(m_body, 0);
  }

  // The fault the body holds, raised; nothing when it holds none.
  void throwFault() const
  {
    const Node Fault = childByLocalName(m_body, "Fault");
    if (!Fault)
      return;
    // An absent child reads as an empty text, so the reason falls back from faultstring to
    // faultcode and then to a fixed phrase.
    WideString String = plainText(childByLocalName(Fault, "faultstring"));
    if (String.empty())
      String = plainText(childByLocalName(Fault, "faultcode"));
    if (String.empty())
      String = u"no reason given";
    throw ArchiveError(ArchiveErrorKind::Fault,
                       "The archive reported an error: " + wideToAnsi(String));
  }

  // The elements that carry the result: the children of the operation's
  // response element (the first body element that no href points to).
  std::vector<Node> results() const
  {
    // SOAP encoding may put shared values beside the response element, marked with an id; they are
    // reached through references and must not be taken for the answer. A response without children
    // gives an empty list, which is not an error here.
    for (const Node& C : elementChildren(m_body))
      if (!C.hasAttribute("id"))
        return elementChildren(C);
    badReply("the body holds no answer");
  }

  // The element itself, or the one its href names.
  Node follow(Node N) const
  {
    // Returns the node as soon as it has no href. Up to 15 references in a row are resolved; a
    // longer chain is treated as a circle, which would otherwise never end.
    for (int Hops = 0; Hops < 16; ++Hops) {
      const WideString Ref = N.attribute("href");
      if (Ref.empty())
        return N;
      if (Ref[0] != u'#')
        badReply("the reference \"" + toUtf8(Ref) + "\" is not inside the reply");
      // The reference "#id1" names the id "id1", hence the cut of one character.
      const auto Found = m_ids.find(toUtf8(Ref.substr(1)));
      if (Found == m_ids.end())
        badReply("the reference \"" + toUtf8(Ref) + "\" names nothing in the reply");
      N = Found->second;
    }
    badReply("its references go round in a circle");
  }

  template <typename R> R record(Node N) const
  {
    // The reference comes first: the type and the fields are on the element it names, not on the
    // one that points there.
    N = follow(N);
    checkType(N, Record<R>::typeName);
    R Out;
    // A nil item of a list still takes its place, as a record with zeros and empty texts.
    if (isNil(N))
      return Out;
    const auto Fields = Record<R>::fields();
    for (Node C : elementChildren(N)) {
      // The field's name is taken before the reference is followed, because the element it leads
      // to has a name of its own. Unknown fields are skipped, so the service may add some; missing
      // ones keep their defaults, and a repeated one takes the last value.
      const auto F = Fields.find(localName(C));
      if (F == Fields.end())
        continue;
      C = follow(C);
      if (isNil(C))
        continue;
      if (const auto* Int = std::get_if<int R::*>(&F->second))
        Out.*(*Int) = integer(C, F->first);
      else
        Out.*std::get<WideString R::*>(F->second) = plainText(C);
    }
    return Out;
  }

  template <typename R> std::vector<R> array(const std::vector<Node>& Results) const
  {
    std::vector<R> Out;
    if (Results.empty())
      return Out;
    // One result holding the items, or the items one by one as results.
    std::vector<Node> Items = Results;
    const Node First = follow(Results.front());
    // A single result is ambiguous. With a child named like a field, such as "title" for a work,
    // it is itself the only item; otherwise it is the wrapper and its children are the items.
    if (Results.size() == 1 && !looksLikeRecord<R>(First)) {
      if (isNil(First))
        return Out;
      Items = elementChildren(First);
      if (Items.empty())
        return Out; // nothing in it to be of the wrong type
      checkArrayType(First, Record<R>::typeName);
    }
    for (const Node& Item : Items)
      Out.push_back(record<R>(Item));
    return Out;
  }

private:
  void collectIds(const Node& N, int Depth)
  {
    // Bounds the recursion on a deeply nested reply. Ids further down are not indexed, so a
    // reference to one ends as naming nothing.
    if (Depth > 64)
      return;
    for (const Node& C : elementChildren(N)) {
      const WideString Id = C.attribute("id");
      // When an id occurs twice, emplace keeps the first element.
      if (!Id.empty())
        m_ids.emplace(toUtf8(Id), C);
      collectIds(C, Depth + 1);
    }
  }

  // One known field name is enough. An element without children does not count as a record, so
  // array reads it as an empty list.
  template <typename R> static bool looksLikeRecord(const Node& N)
  {
    const auto Fields = Record<R>::fields();
    for (const Node& C : elementChildren(N))
      if (Fields.count(localName(C)))
        return true;
    return false;
  }

  // A typed element must be of the expected type; a service that names no
  // type, or a type of its own, is taken at its word.
  static void checkType(const Node& N, const std::string& Expected)
  {
    const std::string Type = localName(toUtf8(N.attribute("type")));
    // A search from position 0 backwards tests only the start of the text. A type such as "string"
    // is not one of the service's own and passes unchecked.
    const bool Ours = Type.rfind("arcsvc_rurLumivox_", 0) == 0 || Type.rfind("ArrayOf", 0) == 0 ||
                      Type == "Array";
    if (Ours && Type != Expected)
      badReply("it holds " + Type + " where " + Expected + " was expected");
  }

  static void checkArrayType(const Node& N, const std::string& Item)
  {
    const std::string Type = localName(toUtf8(N.attribute("type")));
    if (Type.rfind("arcsvc_rurLumivox_", 0) == 0)
      badReply("it holds " + Type + " where a list of " + Item + " was expected");
    const std::string ArrayType = localName(toUtf8(N.attribute("arrayType")));
    // The array type carries its size, as in "arcsvc_rurLumivox_Work[3]", so only its beginning is
    // compared. The two general types say nothing about the items, whose own types record checks
    // later.
    if (!ArrayType.empty() && ArrayType.rfind(Item, 0) != 0 && ArrayType.rfind("anyType", 0) != 0 &&
        ArrayType.rfind("ur-type", 0) != 0)
      badReply("it holds a list of " + ArrayType + " where a list of " + Item + " was expected");
  }

  // An absent node gives an empty text, which throwFault counts on.
  static WideString plainText(const Node& N)
  {
    if (!N)
      return {};
    try {
      return N.text();
    } catch (const xml::XmlError& E) {
      badReply(E.Message);
    }
  }

  // Reads a whole decimal number with an optional sign and white space around it. Something like
  // "12a" raises and is not cut to 12.
  static int integer(const Node& N, const std::string& Field)
  {
    const std::string Text = toUtf8(plainText(N));
    std::size_t At = Text.find_first_not_of(" \t\r\n");
    std::size_t End = Text.find_last_not_of(" \t\r\n");
    if (At == std::string::npos)
      badReply(angled(Field) + " is empty where a number was expected");
    const std::string Digits = Text.substr(At, End - At + 1);
    std::size_t I = (Digits[0] == '-' || Digits[0] == '+') ? 1 : 0;
    long long Value = 0;
    // A sign alone leaves no digits and is refused.
    bool Ok = I < Digits.size();
    for (; Ok && I < Digits.size(); ++I) {
      Ok = Digits[I] >= '0' && Digits[I] <= '9';
      Value = Value * 10 + (Digits[I] - '0');
      // Stopping at the first value past the bound keeps the sum far inside long long, however
      // many digits follow. The bound is one above the largest int, so that -2147483648 can still
      // be read.
      Ok = Ok && Value <= 2147483648LL;
    }
    if (Digits[0] == '-')
      Value = -Value;
    // Here the positive case is settled: "2147483648" got through the loop but fails now, while
    // the same digits with a minus sign pass.
    if (!Ok || Value > 2147483647LL)
      badReply("\"" + Digits.substr(0, 40) + "\" in " + angled(Field) + " is not a number");
    return static_cast<int>(Value);
  }

  // The nodes below come from this document. Declared first, it is destroyed last and so outlives
  // them.
  xml::Document m_doc;
  Node m_body;
  std::map<std::string, Node> m_ids;
};

template <typename R> R single(std::string_view Bytes)
{
  Reply Answer(Bytes);
  // Must precede results, which would take the fault element for the response.
  Answer.throwFault();
  const std::vector<Node> Results = Answer.results();
  // The service's "not found" may be an empty response or a nil result; both raise here, since a
  // default record would look like a real one.
  if (Results.empty() || isNil(Answer.follow(Results.front())))
    badReply(std::string("it holds no ") + Record<R>::typeName);
  return Answer.record<R>(Results.front());
}

// Unlike single, it accepts a response without results and returns an empty list.
template <typename R> std::vector<R> list(std::string_view Bytes)
{
  Reply Answer(Bytes);
  Answer.throwFault();
  return Answer.array<R>(Answer.results());
}

} // namespace

void throwIfSoapFault(std::string_view Bytes)
{
  try {
    Reply(Bytes).throwFault();
  } catch (const ArchiveError& E) {
    // A body that is no SOAP at all, such as a web server's error page, raises BadReply inside.
    // That is dropped, so the caller can report the HTTP status, which tells more.
    if (E.Kind == ArchiveErrorKind::Fault)
      throw;
  }
}

// The specialisations differ only in their return type, so callers must name it, as
// SearchPortType::call does. Record types go through single.
template <> arcsvc_rurLumivox_Author decodeSoapReply(std::string_view Bytes)
{
  return single<arcsvc_rurLumivox_Author>(Bytes);
}
template <> arcsvc_rurLumivox_Work decodeSoapReply(std::string_view Bytes)
{
  return single<arcsvc_rurLumivox_Work>(Bytes);
}
template <> arcsvc_rurLumivox_Period decodeSoapReply(std::string_view Bytes)
{
  return single<arcsvc_rurLumivox_Period>(Bytes);
}
template <> arcsvc_rurLumivox_Page decodeSoapReply(std::string_view Bytes)
{
  return single<arcsvc_rurLumivox_Page>(Bytes);
}
template <> arcsvc_rurLumivox_Portrait decodeSoapReply(std::string_view Bytes)
{
  return single<arcsvc_rurLumivox_Portrait>(Bytes);
}
// The array types go through list, where an empty answer is a valid one.
template <> ArrayOfarcsvc_rurLumivox_Author decodeSoapReply(std::string_view Bytes)
{
  return list<arcsvc_rurLumivox_Author>(Bytes);
}
template <> ArrayOfarcsvc_rurLumivox_Work decodeSoapReply(std::string_view Bytes)
{
  return list<arcsvc_rurLumivox_Work>(Bytes);
}
template <> ArrayOfarcsvc_rurLumivox_Period decodeSoapReply(std::string_view Bytes)
{
  return list<arcsvc_rurLumivox_Period>(Bytes);
}

} // namespace lumivox::qw5
