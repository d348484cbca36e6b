/*
 * Turns a TIdMessage into the bytes of an Internet message and back, with GMime doing the parsing
 * and encoding. Saving builds a GMime message from the fields and parts, writes it to memory and
 * wraps the lines in the dot-terminated stored form; loading undoes that form, rewrites some
 * header words, parses, and copies the result into a fresh TIdMessage. The fields hold text in the
 * 8-bit ANSI code page while GMime works in UTF-8, so header and body text is converted at that
 * border. The GMime set-up and the parser options are made once and shared.
 */
#include "qw5/mail/MailMessage.h"

#include "platform/os/CodePage.h"
#include "platform/os/Files.h"

#include <gmime/gmime.h>

#include <mutex>

namespace {

// ---- GMime at hand ---------------------------------------------------------------

void initGMime()
{
  // GMime must be initialised before its other calls. Reading gets here through parserOptions,
  // while toInternetMessage calls this itself because it needs no parser options.
  static std::once_flag Once;
  std::call_once(Once, [] { g_mime_init(); });
}

struct Unref {
  void operator()(void* Object) const
  {
    if (Object)
      g_object_unref(Object);
  }
};
// A Ref owns one GObject reference and gives it up at scope end. Object pointers that GMime only
// lends, such as a message's parts or addresses, stay raw here: unreferencing them would free
// objects still in use.
template <class T> using Ref = std::unique_ptr<T, Unref>;

struct GFree {
  void operator()(void* P) const { g_free(P); }
};
using GText = std::unique_ptr<char, GFree>;

// Lenient reading: messages from other programs break the rules in every way.
GMimeParserOptions* parserOptions()
{
  // Built on first use and kept for the life of the program. All callers share the one object, so
  // it must not be changed or freed after this.
  static GMimeParserOptions* Options = [] {
    initGMime();
    GMimeParserOptions* O = g_mime_parser_options_new();
    g_mime_parser_options_set_rfc2047_compliance_mode(O, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_address_compliance_mode(O, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_parameter_compliance_mode(O, GMIME_RFC_COMPLIANCE_LOOSE);
    g_mime_parser_options_set_allow_addresses_without_domain(O, TRUE);
    // 8-bit header text without a charset: UTF-8 when it is, else Latin-1,
    // which takes every byte.
    const char* Charsets[] = {"UTF-8", "windows-1252", "iso-8859-1", nullptr};
    g_mime_parser_options_set_fallback_charsets(O, Charsets);
    return O;
  }();
  return Options;
}

std::string toUtf8(const AnsiString& Text)
{
  return lumivox::ansiToUtf8(Text, lumivox::ansiCodePage());
}

AnsiString fromUtf8(const char* Text)
{
  if (!Text)
    return AnsiString();
  std::string Valid(Text);
  // GMime can hand over raw header bytes that are not UTF-8; they are decoded with the fallback
  // charsets first, because utf8ToAnsi is meant to get UTF-8.
  if (!g_utf8_validate(Valid.data(), static_cast<gssize>(Valid.size()), nullptr)) {
    GText Decoded(g_mime_utils_decode_8bit(parserOptions(), Valid.data(), Valid.size()));
    Valid = Decoded ? Decoded.get() : "";
  }
  return lumivox::utf8ToAnsi(Valid, lumivox::ansiCodePage());
}

// A header's text on one line, without blanks at its ends: a folded header
// may keep its line break and the tab after it.
AnsiString headerText(const char* Text)
{
  AnsiString Line;
  for (char C : fromUtf8(Text)) {
    // Only the line break is dropped and a tab becomes a blank, so "Hello", CR LF, tab, "world"
    // gives "Hello world" and the words do not run together.
    if (C == '\r' || C == '\n')
      continue;
    Line += C == '\t' ? ' ' : C;
  }
  // Blanks at either end do not survive writing: they are not kept at all.
  const std::size_t First = Line.find_first_not_of(' ');
  // Text of nothing but blanks ends here; the substr below needs a real first position.
  if (First == AnsiString::npos)
    return AnsiString();
  return Line.substr(First, Line.find_last_not_of(' ') - First + 1);
}

// A display name: blanks in a row are one, as the header's folding makes them.
AnsiString nameText(const char* Text)
{
  AnsiString Name;
  // A blank is skipped when the name so far already ends in one: "North   Office" becomes "North
  // Office". The test for an empty Name comes first because back() needs a character.
  for (char C : headerText(Text))
    if (C != ' ' || Name.empty() || Name.back() != ' ')
      Name += C;
  return Name;
}

std::string streamBytes(GMimeStream* Stream)
{
  // The array belongs to the stream, so its bytes are copied out before the caller lets the stream
  // go.
  GByteArray* Bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(Stream));
  return Bytes ? std::string(reinterpret_cast<const char*>(Bytes->data), Bytes->len)
               : std::string();
}

// GMime joins the payloads of neighbouring base64 words before decoding them,
// and stops at the first one's padding: a long subject lost its end. Each
// padded base64 word of the message's own headers goes to GMime as the same
// bytes in a Q word, which joins safely.
std::string qWord(std::string_view Charset, std::string_view Bytes)
{
  static constexpr char Hex[] = "0123456789ABCDEF";
  std::string Word = "=?" + std::string(Charset) + "?Q?";
  // Everything but ASCII letters and digits is written as hex, so no '?', '=', '_' or blank in the
  // data can be taken for the word's own syntax: the bytes of "Hi!" become "Hi=21". C is unsigned,
  // which keeps C >> 4 within 0 to 15.
  for (unsigned char C : Bytes) {
    if ((C >= '0' && C <= '9') || (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z')) {
      Word += static_cast<char>(C);
    } else {
      Word += '=';
      Word += Hex[C >> 4];
      Word += Hex[C & 15];
    }
  }
  return Word + "?=";
}

// Copies the message and changes only padded base64 words before the first blank line. For
// "=?utf-8?B?SGk=?=" the payload "SGk=" decodes to "Hi" and the word becomes "=?utf-8?Q?Hi?=". The
// charset name is carried over untouched, since the bytes themselves do not change.
std::string withoutPaddedWords(std::string_view Message)
{
  std::size_t HeaderEnd = Message.find("\n\n");
  // The earlier of the two kinds of blank line ends the headers. npos is the largest value, so the
  // comparison also works when either is absent; with neither, the whole text counts as headers.
  if (const std::size_t CrLf = Message.find("\r\n\r\n"); CrLf < HeaderEnd)
    HeaderEnd = CrLf;
  if (HeaderEnd == std::string_view::npos)
    HeaderEnd = Message.size();
  std::string Out;
  std::size_t At = 0;
  while (At < HeaderEnd) {
    const std::size_t Start = Message.find("=?", At);
    if (Start == std::string_view::npos || Start >= HeaderEnd)
      break;
    const std::size_t Q1 = Message.find('?', Start + 2);
    // The payload starts at Q1 + 3, behind the encoding letter and its '?', so the search for the
    // closing mark begins there.
    const std::size_t End = Q1 == std::string_view::npos ? Q1 : Message.find("?=", Q1 + 3);
    // The bound on Q1 + 2 is tested before the two characters are read. Setting bit 0x20 makes 'B'
    // and 'b' equal.
    const bool Base64 = Q1 != std::string_view::npos && Q1 + 2 < HeaderEnd &&
                        (Message[Q1 + 1] | 0x20) == 'b' && Message[Q1 + 2] == '?';
    // A word holds no blank: a "=?" that opens none is text.
    const bool Word =
        End != std::string_view::npos && End <= HeaderEnd && Base64 &&
        Message.substr(Start, End - Start).find_first_of(" \t\r\n") == std::string_view::npos;
    if (!Word) {
      // The "=?" is copied along with the text before it and At moves behind it, so each turn
      // makes progress and the same mark is not found again.
      Out.append(Message.substr(At, Start + 2 - At));
      At = Start + 2;
      continue;
    }
    const std::string Payload(Message.substr(Q1 + 3, End - Q1 - 3));
    Out.append(Message.substr(At, Start - At));
    // Words without padding are copied unchanged, as their payloads can be joined without a stop
    // in the middle.
    if (Payload.find('=') != std::string::npos && Payload.find('?') == std::string::npos) {
      gsize Length = 0;
      guchar* Decoded = g_base64_decode(Payload.c_str(), &Length);
      Out += qWord(Message.substr(Start + 2, Q1 - Start - 2),
                   std::string_view(reinterpret_cast<const char*>(Decoded), Length));
      g_free(Decoded);
    } else {
      Out.append(Message.substr(Start, End + 2 - Start));
    }
    At = End + 2;
  }
  // Takes whatever the loop did not reach: the rest of the headers and the entire body, byte for
  // byte.
  Out.append(Message.substr(At));
  return Out;
}

// ---- Addresses -----------------------------------------------------------------------

void collectMailboxes(InternetAddressList* List, std::vector<TIdEMailAddressItem>& Out)
{
  if (!List)
    return;
  const int N = internet_address_list_length(List);
  for (int i = 0; i < N; ++i) {
    InternetAddress* A = internet_address_list_get_address(List, i);
    if (INTERNET_ADDRESS_IS_GROUP(A)) {
      // Groups are flattened: their members join the result in order, the group's own name is
      // dropped, and an empty group adds nothing.
      collectMailboxes(internet_address_group_get_members(INTERNET_ADDRESS_GROUP(A)), Out);
    } else if (INTERNET_ADDRESS_IS_MAILBOX(A)) {
      Out.emplace_back(nameText(internet_address_get_name(A)),
                       headerText(internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(A))));
    }
  }
}

void readList(GMimeMessage* Message, GMimeAddressType Type, TIdEMailAddressList& List)
{
  std::vector<TIdEMailAddressItem> Items;
  collectMailboxes(g_mime_message_get_addresses(Message, Type), Items);
  List.Clear();
  for (const TIdEMailAddressItem& I : Items)
    List.Add(I);
}

void writeList(GMimeMessage* Message, GMimeAddressType Type, const TIdEMailAddressList& List)
{
  for (const TIdEMailAddressItem& I : List)
    if (!I.Address.empty() || !I.Name.empty())
      g_mime_message_add_mailbox(Message, Type, toUtf8(I.Name).c_str(), toUtf8(I.Address).c_str());
}

// ---- Parts -----------------------------------------------------------------------------

std::string decodedContent(GMimePart* Part)
{
  GMimeDataWrapper* Content = g_mime_part_get_content(Part);
  if (!Content)
    return std::string();
  Ref<GMimeStream> Out(g_mime_stream_mem_new());
  // Writing through the wrapper undoes the transfer encoding, such as base64 or quoted-printable;
  // the charset is left as it was for partText to deal with.
  g_mime_data_wrapper_write_to_stream(Content, Out.get());
  return streamBytes(Out.get());
}

// The text of a part as 8-bit text: from its charset, or, without one or
// with one nobody knows, as UTF-8 when it is and the likeliest 8-bit
// charset when not.
AnsiString partText(GMimePart* Part)
{
  const std::string Bytes = decodedContent(Part);
  if (const char* Charset = g_mime_object_get_content_type_parameter(GMIME_OBJECT(Part), "charset");
      Charset && *Charset) {
    const char* Canon = g_mime_charset_iconv_name(Charset);
    gsize Written = 0;
    GText Converted(g_convert(Bytes.data(), static_cast<gssize>(Bytes.size()), "UTF-8", Canon,
                              nullptr, &Written, nullptr));
    // The conversion gives null for an unknown charset and also for bytes that are invalid in the
    // named one; both fall through to the guesses below. Written gives the length, so a zero byte
    // in the text does not cut it short.
    if (Converted)
      return lumivox::utf8ToAnsi(std::string(Converted.get(), Written), lumivox::ansiCodePage());
  }
  if (g_utf8_validate(Bytes.data(), static_cast<gssize>(Bytes.size()), nullptr))
    return lumivox::utf8ToAnsi(Bytes, lumivox::ansiCodePage());
  GText Decoded(g_mime_utils_decode_8bit(parserOptions(), Bytes.data(), Bytes.size()));
  return lumivox::utf8ToAnsi(Decoded ? Decoded.get() : "", lumivox::ansiCodePage());
}

AnsiString contentTypeOf(GMimeObject* Object)
{
  GMimeContentType* Type = g_mime_object_get_content_type(Object);
  if (!Type)
    return "text/plain";
  // This is the bare "type/subtype"; parameters such as the charset are not part of it.
  GText Mime(g_mime_content_type_get_mime_type(Type));
  return Mime ? AnsiString(Mime.get()) : AnsiString("text/plain");
}

bool isTextPart(GMimeObject* Object)
{
  if (!GMIME_IS_TEXT_PART(Object))
    return false;
  GMimePart* Part = GMIME_PART(Object);
  // Text that is marked as an attachment or carries a file name is kept as a file, not shown as
  // message text.
  return !g_mime_part_is_attachment(Part) && !g_mime_part_get_filename(Part);
}

// Walks the part tree depth first and puts the leaves into MessageParts in order, so nesting is
// lost: a mixed part holding an alternative of plain and HTML text and then a PDF becomes two
// texts and one attachment.
void readParts(GMimeObject* Object, TIdMessage& Message)
{
  if (!Object)
    return;
  if (GMIME_IS_MULTIPART(Object)) {
    GMimeMultipart* Multi = GMIME_MULTIPART(Object);
    const int N = g_mime_multipart_get_count(Multi);
    for (int i = 0; i < N; ++i)
      readParts(g_mime_multipart_get_part(Multi, i), Message);
    return;
  }
  if (GMIME_IS_MESSAGE_PART(Object)) {
    // A forwarded message goes as it came, an attachment of its own.
    std::string Bytes;
    if (GMimeMessage* Inner = g_mime_message_part_get_message(GMIME_MESSAGE_PART(Object))) {
      Ref<GMimeStream> Out(g_mime_stream_mem_new());
      g_mime_object_write_to_stream(GMIME_OBJECT(Inner), nullptr, Out.get());
      Bytes = streamBytes(Out.get());
    }
    const char* Name = g_mime_object_get_content_disposition_parameter(Object, "filename");
    TIdAttachment& A =
        Message.AddAttachment(Name ? fromUtf8(Name) : AnsiString("message.eml"), std::move(Bytes));
    A.ContentType = contentTypeOf(Object);
    return;
  }
  if (!GMIME_IS_PART(Object))
    return;
  GMimePart* Part = GMIME_PART(Object);
  if (isTextPart(Object)) {
    TIdText& T = Message.AddText();
    T.ContentType = contentTypeOf(Object);
    T.Body.SetText(partText(Part));
    return;
  }
  // A part without a file name still becomes an attachment, with an empty FileName, since fromUtf8
  // turns null into empty text.
  TIdAttachment& A =
      Message.AddAttachment(fromUtf8(g_mime_part_get_filename(Part)), decodedContent(Part));
  A.ContentType = contentTypeOf(Object);
}

Ref<GMimeTextPart> makeTextPart(const TStringList& Lines, const AnsiString& ContentType)
{
  const std::string Type = ContentType.empty() ? std::string("text/plain") : ContentType;
  const std::size_t Slash = Type.find('/');
  // Only the subtype is taken from ContentType, "html" from "text/html"; without a slash it is
  // plain. The temporary behind c_str() lives until the end of this statement, long enough for the
  // call.
  Ref<GMimeTextPart> Part(g_mime_text_part_new_with_subtype(
      Slash == std::string::npos ? "plain" : Type.substr(Slash + 1).c_str()));
  g_mime_text_part_set_text(Part.get(), toUtf8(Lines.Text()).c_str());
  // The best encoding is chosen by looking at the content, so the text has to be set before this.
  // The 7-bit limit makes 8-bit text go out encoded.
  g_mime_part_set_content_encoding(GMIME_PART(Part.get()),
                                   g_mime_part_get_best_content_encoding(
                                       GMIME_PART(Part.get()), GMIME_ENCODING_CONSTRAINT_7BIT));
  return Part;
}

Ref<GMimePart> makeAttachment(const TIdAttachment& A)
{
  const std::string Type =
      A.ContentType.empty() ? std::string("application/octet-stream") : std::string(A.ContentType);
  const std::size_t Slash = Type.find('/');
  Ref<GMimePart> Part(Slash == std::string::npos
                          ? g_mime_part_new_with_type("application", "octet-stream")
                          : g_mime_part_new_with_type(Type.substr(0, Slash).c_str(),
                                                      Type.substr(Slash + 1).c_str()));
  Ref<GMimeStream> Content(g_mime_stream_mem_new_with_buffer(A.Content.data(), A.Content.size()));
  // DEFAULT says that the stream holds plain, unencoded bytes. The BASE64 set on the part below is
  // what makes GMime encode them on writing; naming it here would declare the content as already
  // encoded.
  Ref<GMimeDataWrapper> Wrapper(
      g_mime_data_wrapper_new_with_stream(Content.get(), GMIME_CONTENT_ENCODING_DEFAULT));
  g_mime_part_set_content(Part.get(), Wrapper.get());
  g_mime_part_set_content_encoding(Part.get(), GMIME_CONTENT_ENCODING_BASE64);
  g_mime_object_set_disposition(GMIME_OBJECT(Part.get()), "attachment");
  if (!A.FileName.empty())
    g_mime_part_set_filename(Part.get(), toUtf8(A.FileName).c_str());
  return Part;
}

} // namespace

// ---- Addresses -----------------------------------------------------------------------

AnsiString TIdEMailAddressItem::Text() const
{
  if (Name.empty())
    return Address;
  // A phrase of atoms, blanks between them, goes as it is; a special or a
  // control character needs the quotes.
  static constexpr std::string_view Specials = "()<>@,;:\\\".[]";
  bool Quote = false;
  // C is unsigned so that letters above 127 do not turn negative and count as control characters.
  for (unsigned char C : Name)
    if (C < 32 || C == 127 || Specials.find(static_cast<char>(C)) != std::string_view::npos)
      Quote = true;
  AnsiString Shown;
  if (Quote) {
    Shown = "\"";
    for (char C : Name) {
      // Inside the quotes a quote or backslash gets a backslash before it. A name like Sales,
      // North is quoted for its comma, which would otherwise split it into two addresses.
      if (C == '"' || C == '\\')
        Shown += '\\';
      Shown += C;
    }
    Shown += '"';
  } else {
    Shown = Name;
  }
  return Shown + " <" + Address + ">";
}

void TIdEMailAddressItem::SetText(const AnsiString& Value)
{
  const std::vector<TIdEMailAddressItem> Found = TIdEMailAddressList::parse(Value);
  // Only the first mailbox is used when the text holds several.
  if (!Found.empty()) {
    *this = Found.front();
    return;
  }
  // Text that yields no mailbox is kept as the address, without the blanks at its ends, so what
  // was typed is not lost.
  Name.clear();
  std::size_t First = Value.find_first_not_of(' ');
  std::size_t Last = Value.find_last_not_of(' ');
  Address = First == AnsiString::npos ? AnsiString() : Value.substr(First, Last - First + 1);
}

AnsiString TIdEMailAddressList::EMailAddresses() const
{
  AnsiString Text;
  for (const TIdEMailAddressItem& I : m_items) {
    if (!Text.empty())
      Text += ", ";
    Text += I.Text();
  }
  return Text;
}

std::vector<TIdEMailAddressItem> TIdEMailAddressList::parse(const AnsiString& Value)
{
  std::vector<TIdEMailAddressItem> Items;
  Ref<InternetAddressList> List(
      internet_address_list_parse(parserOptions(), toUtf8(Value).c_str()));
  // The list is null when nothing could be parsed; collectMailboxes then adds nothing and the
  // result is empty.
  collectMailboxes(List.get(), Items);
  return Items;
}

void TIdEMailAddressList::SetEMailAddresses(const AnsiString& Value)
{
  std::vector<TIdEMailAddressItem> Items = parse(Value);
  // Blanks and commas alone are a valid way to empty the list; other text without a mailbox is an
  // error. The throw comes before m_items is touched, so the old entries survive it.
  if (Items.empty() && Value.find_first_not_of(" \t\r\n,") != AnsiString::npos)
    throw EIdMessageError("Not an address list: " + Value);
  m_items = std::move(Items);
}

// ---- Parts ---------------------------------------------------------------------------

void TIdAttachment::SaveToFile(const AnsiString& Name) const
{
  lumivox::writeFileAtomic(lumivox::mapPath(Name), Content);
}

// ---- The message ----------------------------------------------------------------------

TIdText& TIdMessage::AddText()
{
  auto Part = std::make_unique<TIdText>();
  // The part lives on the heap, so this reference stays valid while MessageParts grows, and until
  // the part is removed, for instance by Clear.
  TIdText& Ref_ = *Part;
  MessageParts.push_back(std::move(Part));
  return Ref_;
}

TIdAttachment& TIdMessage::AddAttachment(const AnsiString& FileName, std::string Content)
{
  auto Part = std::make_unique<TIdAttachment>();
  Part->FileName = FileName;
  Part->Content = std::move(Content);
  TIdAttachment& Ref_ = *Part;
  MessageParts.push_back(std::move(Part));
  return Ref_;
}

void TIdMessage::Clear()
{
  From = TIdEMailAddressItem();
  Recipients.Clear();
  CCList.Clear();
  BCCList.Clear();
  ReplyTo.Clear();
  Subject.clear();
  // Zero stands for no date: toInternetMessage then sets none.
  Date = 0;
  Body.Clear();
  MessageParts.clear();
}

std::string TIdMessage::toInternetMessage() const
{
  initGMime();
  Ref<GMimeMessage> M(g_mime_message_new(TRUE));
  if (!From.Address.empty() || !From.Name.empty())
    g_mime_message_add_mailbox(M.get(), GMIME_ADDRESS_TYPE_FROM, toUtf8(From.Name).c_str(),
                               toUtf8(From.Address).c_str());
  writeList(M.get(), GMIME_ADDRESS_TYPE_REPLY_TO, ReplyTo);
  writeList(M.get(), GMIME_ADDRESS_TYPE_TO, Recipients);
  // BCCList gets no header, so the blind recipients do not show in the bytes, and a message saved
  // and loaded again comes back without them.
  writeList(M.get(), GMIME_ADDRESS_TYPE_CC, CCList);
  g_mime_message_set_subject(M.get(), toUtf8(Subject).c_str(), "utf-8");
  if (Date != 0) {
    GDateTime* When = g_date_time_new_from_unix_local(static_cast<gint64>(Date));
    g_mime_message_set_date(M.get(), When);
    // The message keeps its own reference to the date, so ours is released here.
    g_date_time_unref(When);
  }
  // Body is written only when there are no parts. Once MessageParts holds anything, the text has
  // to be in a TIdText there, or it does not go out.
  if (MessageParts.empty()) {
    Ref<GMimeTextPart> Text = makeTextPart(Body, "text/plain");
    g_mime_message_set_mime_part(M.get(), GMIME_OBJECT(Text.get()));
  } else {
    Ref<GMimeMultipart> Multi(g_mime_multipart_new_with_subtype("mixed"));
    for (const auto& P : MessageParts) {
      if (const auto* T = dynamic_cast<const TIdText*>(P.get())) {
        Ref<GMimeTextPart> Text = makeTextPart(T->Body, T->ContentType);
        g_mime_multipart_add(Multi.get(), GMIME_OBJECT(Text.get()));
      } else if (const auto* A = dynamic_cast<const TIdAttachment*>(P.get())) {
        Ref<GMimePart> Part = makeAttachment(*A);
        g_mime_multipart_add(Multi.get(), GMIME_OBJECT(Part.get()));
      }
    }
    g_mime_message_set_mime_part(M.get(), GMIME_OBJECT(Multi.get()));
  }
  GMimeFormatOptions* Format = g_mime_format_options_new();
  // Lines end in CR LF as Internet messages require, whatever the platform's own line end is.
  g_mime_format_options_set_newline_format(Format, GMIME_NEWLINE_FORMAT_DOS);
  Ref<GMimeStream> Out(g_mime_stream_mem_new());
  g_mime_object_write_to_stream(GMIME_OBJECT(M.get()), Format, Out.get());
  g_mime_format_options_free(Format);
  return streamBytes(Out.get());
}

void TIdMessage::fromInternetMessage(std::string_view Bytes)
{
  if (Bytes.find_first_not_of(" \t\r\n") == std::string_view::npos)
    throw EIdMessageError("The message is empty");
  GMimeParserOptions* Options = parserOptions();
  const std::string Text = withoutPaddedWords(Bytes);
  Ref<GMimeStream> In(g_mime_stream_mem_new_with_buffer(Text.data(), Text.size()));
  Ref<GMimeParser> Parser(g_mime_parser_new_with_stream(In.get()));
  g_mime_parser_set_format(Parser.get(), GMIME_FORMAT_MESSAGE);
  Ref<GMimeMessage> M(g_mime_parser_construct_message(Parser.get(), Options));
  if (!M)
    throw EIdMessageError("No message in the text");

  // Everything is read into a separate message that replaces this one at the very end, so a throw
  // on the way leaves the current contents as they were.
  TIdMessage Read;
  std::vector<TIdEMailAddressItem> Senders;
  collectMailboxes(g_mime_message_get_from(M.get()), Senders);
  // A message may name several senders; the first one is kept.
  if (!Senders.empty())
    Read.From = Senders.front();
  readList(M.get(), GMIME_ADDRESS_TYPE_TO, Read.Recipients);
  readList(M.get(), GMIME_ADDRESS_TYPE_CC, Read.CCList);
  readList(M.get(), GMIME_ADDRESS_TYPE_REPLY_TO, Read.ReplyTo);
  Read.Subject = headerText(g_mime_message_get_subject(M.get()));
  if (GDateTime* When = g_mime_message_get_date(M.get()))
    Read.Date = static_cast<std::time_t>(g_date_time_to_unix(When));

  GMimeObject* Top = g_mime_message_get_mime_part(M.get());
  // A message that is just one text goes into Body and leaves MessageParts empty, the form
  // toInternetMessage writes back without a multipart. Anything else, a lone attachment included,
  // goes into MessageParts.
  if (Top && !GMIME_IS_MULTIPART(Top) && isTextPart(Top))
    Read.Body.SetText(partText(GMIME_PART(Top)));
  else
    readParts(Top, Read);
  *this = std::move(Read);
}

std::string TIdMessage::saveToBytes() const
{
  return lumivox::mail::dotStuff(toInternetMessage());
}

void TIdMessage::loadFromBytes(std::string_view Bytes)
{
  std::string Message;
  // Bytes without the closing dot line are taken as a bare message, so both the stored form and a
  // plain message file can be loaded.
  if (lumivox::mail::dotUnstuff(Bytes, Message))
    fromInternetMessage(Message);
  else
    fromInternetMessage(Bytes);
}

void TIdMessage::SaveToFile(const AnsiString& FileName) const
{
  lumivox::writeFileAtomic(lumivox::mapPath(FileName), saveToBytes());
}

void TIdMessage::LoadFromFile(const AnsiString& FileName)
{
  std::string Bytes;
  const std::filesystem::path Path = lumivox::resolveForReading(FileName);
  // The error_code form does not throw, so a missing file or a directory ends in the
  // EIdMessageError below and not in a filesystem exception.
  if (std::error_code E;
      !std::filesystem::is_regular_file(Path, E) || !lumivox::readFile(Path, Bytes))
    throw EIdMessageError("Cannot read the message " + FileName);
  try {
    loadFromBytes(Bytes);
  } catch (const EIdMessageError& E) {
    // Thrown anew to put the file name in front of the reason.
    throw EIdMessageError(FileName + ": " + E.Message);
  }
}

// ---- The stored form --------------------------------------------------------------------

namespace lumivox::mail {

std::string dotStuff(std::string_view Message)
{
  std::string Out;
  Out.reserve(Message.size() + Message.size() / 64 + 8);
  forEachLine(Message, [&](std::string_view Line) {
    // A line that begins with a dot gets one more, so that no line of the message can pass for the
    // end mark: ".x" becomes "..x" and "." becomes "..".
    if (!Line.empty() && Line.front() == '.')
      Out += '.';
    Out.append(Line);
    Out += "\r\n";
  });
  Out += ".\r\n";
  return Out;
}

bool dotUnstuff(std::string_view Stored, std::string& Message)
{
  std::vector<std::string_view> Lines;
  forEachLine(Stored, [&](std::string_view Line) { Lines.push_back(Line); });
  // Empty lines after the end mark are ignored; the last line left must then be exactly ".".
  while (!Lines.empty() && Lines.back().empty())
    Lines.pop_back();
  // Returns before Message is written, so the caller's string is unchanged when the form does not
  // match.
  if (Lines.empty() || Lines.back() != ".")
    return false;
  Lines.pop_back();
  std::string Out;
  Out.reserve(Stored.size());
  for (std::string_view Line : Lines) {
    // Only a doubled dot loses one: "..x" becomes ".x", while a line with a single leading dot
    // stays as it is. Line is a copy of the view, so Stored is not altered.
    if (Line.size() >= 2 && Line[0] == '.' && Line[1] == '.')
      Line.remove_prefix(1);
    Out.append(Line);
    Out += "\r\n";
  }
  Message = std::move(Out);
  return true;
}

} // namespace lumivox::mail
