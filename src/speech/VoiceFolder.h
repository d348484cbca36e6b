#pragma once
#include "platform/vcl/Strings.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Where recorded voices live. A voice is a folder holding the word index:
//   <base>/voice/SpeexK/   Speex recordings, female voice
//   <base>/voice/SpeexM/   Speex recordings, male voice
//   <base>/voice/          wave recordings
// The base is the voice's Path, or the mount point of a CD or network volume
// (the drives of the design are the volumes in the mount table).

namespace lumivox {

enum class VolumeKind { Cd, Network, Other };

struct MountedVolume {
  std::string dir; // the mount point
  VolumeKind kind;
};

// Reads a mount table in the form of /proc/self/mounts (source, mount point,
// file system type, …; blanks in names written as \040). A volume is a CD by
// its file system (iso9660, udf) or its device (/dev/sr…, /dev/cdrom…), a
// network volume by its file system (nfs, cifs, smb, sshfs and the like).
std::vector<MountedVolume> parseMountTable(std::string_view text);

// The text of the mount table; tests install their own and get the old back.
using MountTableReader = std::function<std::string()>;
MountTableReader setMountTableReader(MountTableReader reader);

// The mount points of the wanted kind, in the order of the table.
std::vector<std::string> mountedVolumes(VolumeKind kind);

} // namespace lumivox

// The folder and mode of the recorded voice that was loaded last; the
// recording paths are built from them. VoiceFolder ends in "/"; VoiceMode is 0
// (none), 1 (wave) or 2 (Speex).
extern AnsiString VoiceFolder;
extern unsigned char VoiceMode;

// Whether the file exists; a volume that cannot be read (an empty drive, a
// network share gone away) answers false, without a word.
bool FileExistsQuiet(const AnsiString& Path);
bool WavVoiceExists(const AnsiString& Base, const AnsiString& IndexFile);
bool SpeexVoiceExists(const AnsiString& Base, const AnsiString& IndexFile);
// Base + "/voice/", Base + "/voice/SpeexK/", Base + "/voice/SpeexM/".
AnsiString WavVoiceFolder(const AnsiString& Base);
AnsiString SpeexVoiceFolder(const AnsiString& Base, bool Female);

// The recordings of the loaded voice; empty while no voice is loaded.
//   word i         <folder>words/<RecordingFolderName(i)>/ord<i>.<ext>
//   character c    <folder>chars/char<c>.<ext>   (c is the unsigned byte)
//   announcement n <folder>sentences/sentence<n>.<ext>
AnsiString WordRecordingPath(long i);
AnsiString CharRecordingPath(unsigned char c);
AnsiString SentenceRecordingPath(int n);
