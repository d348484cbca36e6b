#pragma once
#include "TempDir.h"
#include "platform/os/Files.h"
#include "qw5/mail/MailMessage.h"
#include "qw5/mail/MailSupport.h"

#include <gmime/gmime.h>

#include <ctime>
#include <filesystem>
#include <string>

namespace lumivox::test {

// A current folder of its own for the mail store of one test.
struct StoreFolder {
  TempDir dir;
  CurrentDir cwd{dir.path()};

  // A file of the store by its Windows path ("mail\\inbox\\3.kqm").
  void write(const std::string& Path, const std::string& Bytes) const
  {
    dir.write(lumivox::mapPath(Path), Bytes);
  }
  bool exists(const std::string& Path) const
  {
    return std::filesystem::exists(dir.path() / lumivox::mapPath(Path));
  }
  std::string read(const std::string& Path) const { return dir.read(lumivox::mapPath(Path)); }
};

// A plain message with one text body.
inline TIdMessage simpleMessage(const AnsiString& FromName, const AnsiString& FromAddress,
                                const AnsiString& Subject, std::time_t Date)
{
  TIdMessage M;
  M.From = {FromName, FromAddress};
  M.Recipients.Add({"", "me@example.org"});
  M.Subject = Subject;
  M.Date = Date;
  M.Body.SetText("Hello\r\nthere");
  return M;
}

// Stores the message as pair N of the folder, as the program's writers do.
inline void storeMessage(const std::string& Folder, int N, const TIdMessage& M)
{
  const std::string Base = "mail\\" + Folder + "\\" + std::to_string(N);
  std::filesystem::create_directories(lumivox::mapPath("mail\\" + Folder));
  lumivox::qw5::SaveMessagePair(M, Base + ".kqm", Base + ".bdy");
}

// A message as another mail program writes it: GMime's own output, LF line
// ends, no dot-stuffing and no last "." line.
inline std::string foreignMessage(const char* From, const char* To, const char* Subject,
                                  std::time_t Date, const char* Body)
{
  g_mime_init();
  GMimeMessage* M = g_mime_message_new(TRUE);
  InternetAddressList* Senders = internet_address_list_parse(nullptr, From);
  internet_address_list_append(g_mime_message_get_from(M), Senders);
  g_object_unref(Senders);
  InternetAddressList* Recipients = internet_address_list_parse(nullptr, To);
  internet_address_list_append(g_mime_message_get_addresses(M, GMIME_ADDRESS_TYPE_TO), Recipients);
  g_object_unref(Recipients);
  g_mime_message_set_subject(M, Subject, "utf-8");
  GDateTime* When = g_date_time_new_from_unix_utc(Date);
  g_mime_message_set_date(M, When);
  g_date_time_unref(When);
  GMimeTextPart* Text = g_mime_text_part_new_with_subtype("plain");
  g_mime_text_part_set_text(Text, Body);
  g_mime_message_set_mime_part(M, GMIME_OBJECT(Text));
  g_object_unref(Text);
  GMimeStream* Out = g_mime_stream_mem_new();
  g_mime_object_write_to_stream(GMIME_OBJECT(M), nullptr, Out);
  GByteArray* Bytes = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(Out));
  std::string Result(reinterpret_cast<const char*>(Bytes->data), Bytes->len);
  g_object_unref(Out);
  g_object_unref(M);
  return Result;
}

} // namespace lumivox::test
