#pragma once
#include "platform/vcl/Strings.h"

#include <ctime>
#include <functional>
#include <vector>

class TIdMessage;
class TListItem;
class TListView;
class TObject;
class TStringList;

// The mail store: every message kept as a pair of numbered files, N.kqm (the
// whole message) and N.bdy (its body text), in the folders "mail\inbox",
// "mail\sentmail" and "mail\draft" below the current folder. A folder's
// files are its contents; there is no index.
namespace lumivox::qw5 {

inline constexpr const char* MailFolderName = "mail";
inline constexpr const char* InboxFolderName = "inbox";
inline constexpr const char* SentMailFolderName = "sentmail";

// One row of the mail list; the row owns it (freeMailRowData frees it).
struct Tinboxdata {
  std::time_t date = 0;
  AnsiString address; // the inbox: the sender; the other folders: the recipients
  AnsiString subject;
  AnsiString filename; // the folder path as loaded and the ".kqm" file's name
};

// The highest message number in "mail\" + Folder, 0 when it holds none,
// -1 when a folder could not be made (the user is told by Tell). Only names
// that are decimal numbers count: a stray file in the folder is passed over.
int NextMailIndex(const AnsiString& Folder, const std::function<void(const AnsiString&)>& Tell);

// Empties List and fills it with one row per message of the folder Path
// ("mail\inbox\", "mail\sentmail\" or "mail\draft\"): the address, the
// subject and the date as "dd-mm-yy hh:mm", with a Tinboxdata as the row's
// data. A ".kqm" that cannot be read is passed over and noted once in
// "Errorlog.txt"; the rest are listed. When the folders cannot be made,
// TellCannotCreate is called and the list stays as it was.
void LoadMailFolder(const AnsiString& Path, TListView& List,
                    const std::function<void()>& TellCannotCreate);
// The list's deletion handler: frees the row's Tinboxdata.
void freeMailRowData(TObject* Sender, TListItem* Item);
// The names ("7.kqm") of the stored messages of a folder path, as the file
// system gives them: regular files with the extension ".kqm" in any case.
std::vector<AnsiString> storedMessageFiles(const AnsiString& Path);

// "dd-mm-yy hh:mm" in local time; empty for a message without a date.
AnsiString mailDateText(std::time_t Date);

// The lines of a message's ".bdy" file: with parts, the body of the last text
// part (none when no part is text); without, the message's own body.
void BodyFileLines(const TIdMessage& Message, TStringList& Lines);
// Writes the message whole to MessageFile, then its body lines (8-bit, CR LF)
// to BodyFile; the body is not written when the message was not. Each file is
// written whole or not at all; a failure throws EInOutError.
void SaveMessagePair(const TIdMessage& Message, const AnsiString& MessageFile,
                     const AnsiString& BodyFile);

} // namespace lumivox::qw5
