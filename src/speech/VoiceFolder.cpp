/*
 * Finds mounted volumes by kind, tests whether a base folder holds a voice, and builds the paths
 * of single recordings. The mount table text comes from a replaceable reader, is cut into volumes
 * by parseMountTable and filtered by mountedVolumes. The recording paths depend on the globals
 * VoiceFolder and VoiceMode, which must be set before a path is asked for; with a mode other than
 * 1 or 2 the paths come back empty.
 */
#include "speech/VoiceFolder.h"

#include "platform/os/Files.h"
#include "speech/WordIndex.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <utility>

AnsiString VoiceFolder;
unsigned char VoiceMode = 0;

namespace lumivox {
namespace {

MountTableReader& readerSlot()
{
  // Built on the first call and handed out by reference, so a replacement stays in force. The
  // default reads the table anew each time; if it cannot be opened, the text is empty and no
  // volumes are found.
  static MountTableReader reader = [] {
    std::ifstream In("/proc/self/mounts");
    return std::string(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
  };
  return reader;
}

// The mount table writes blanks, tabs, new lines and backslashes as octal.
std::string unescapeMountField(const std::string& Field)
{
  std::string Out;
  for (std::size_t i = 0; i < Field.size(); ++i) {
    // The escape needs three characters after the backslash, and a first digit of at most 3 keeps
    // the value within a byte: \040 gives 0*64 + 4*8 + 0 = 32, a blank.
    if (Field[i] == '\\' && i + 3 < Field.size() && Field[i + 1] >= '0' && Field[i + 1] <= '3') {
      const int V = (Field[i + 1] - '0') * 64 + (Field[i + 2] - '0') * 8 + (Field[i + 3] - '0');
      Out += static_cast<char>(V);
      i += 3;
    } else {
      Out += Field[i];
    }
  }
  return Out;
}

bool startsWith(std::string_view S, std::string_view Prefix)
{
  return S.substr(0, Prefix.size()) == Prefix;
}

VolumeKind kindOf(const std::string& Source, const std::string& Type)
{
  if (Type == "iso9660" || Type == "udf" || startsWith(Source, "/dev/sr") ||
      startsWith(Source, "/dev/cdrom"))
    return VolumeKind::Cd;
  static const char* const Network[] = {
      "nfs", "nfs4", "cifs",      "smb3",  "smbfs",      "ncpfs",       "afs",
      "9p",  "ceph", "glusterfs", "davfs", "fuse.sshfs", "fuse.davfs2", "fuse.glusterfs"};
  for (const char* N : Network)
    if (Type == N)
      return VolumeKind::Network;
  return VolumeKind::Other;
}

} // namespace

std::vector<MountedVolume> parseMountTable(std::string_view text)
{
  std::vector<MountedVolume> Volumes;
  std::istringstream Lines{std::string(text)};
  std::string Line;
  while (std::getline(Lines, Line)) {
    std::istringstream Fields(Line);
    std::string Source, Dir, Type;
    if (!(Fields >> Source >> Dir >> Type))
      continue;
    // Unescaping waits until the line is split, since a decoded blank would cut a mount point in
    // two.
    Volumes.push_back({unescapeMountField(Dir), kindOf(unescapeMountField(Source), Type)});
  }
  return Volumes;
}

MountTableReader setMountTableReader(MountTableReader reader)
{
  return std::exchange(readerSlot(), std::move(reader));
}

std::vector<std::string> mountedVolumes(VolumeKind kind)
{
  std::string Text;
  try {
    // An empty reader counts as an empty table, and a std::exception thrown by it as no volumes.
    if (readerSlot())
      Text = readerSlot()();
  } catch (const std::exception&) {
    return {};
  }
  std::vector<std::string> Dirs;
  for (const MountedVolume& V : parseMountTable(Text))
    if (V.kind == kind)
      Dirs.push_back(V.dir);
  return Dirs;
}

} // namespace lumivox

bool FileExistsQuiet(const AnsiString& Path)
{
  if (Path.empty())
    return false;
  std::error_code Error;
  const auto Found = lumivox::findExisting(lumivox::mapPath(Path));
  // The overload with an error code answers false where the other would throw.
  return Found && std::filesystem::is_regular_file(*Found, Error);
}

AnsiString WavVoiceFolder(const AnsiString& Base)
{
  return Base + "/voice/";
}

AnsiString SpeexVoiceFolder(const AnsiString& Base, bool Female)
{
  return Base + (Female ? "/voice/SpeexK/" : "/voice/SpeexM/");
}

bool WavVoiceExists(const AnsiString& Base, const AnsiString& IndexFile)
{
  return FileExistsQuiet(WavVoiceFolder(Base) + IndexFile);
}

bool SpeexVoiceExists(const AnsiString& Base, const AnsiString& IndexFile)
{
  return FileExistsQuiet(SpeexVoiceFolder(Base, false) + IndexFile) ||
         FileExistsQuiet(SpeexVoiceFolder(Base, true) + IndexFile);
}

namespace {
const char* extension()
{
  // Any mode but 1 gives .spx, so callers test voiceLoaded first.
  return VoiceMode == 1 ? ".wav" : ".spx";
}
bool voiceLoaded()
{
  return VoiceMode == 1 || VoiceMode == 2;
}
} // namespace

AnsiString WordRecordingPath(long i)
{
  if (!voiceLoaded())
    return {};
  return VoiceFolder + "words/" + RecordingFolderName(i) + "/ord" + std::to_string(i) + extension();
}

AnsiString CharRecordingPath(unsigned char c)
{
  if (!voiceLoaded())
    return {};
  // In wave mode byte 229 gives chars/char229.wav under VoiceFolder.
  return VoiceFolder + "chars/char" + std::to_string(static_cast<unsigned>(c)) + extension();
}

AnsiString SentenceRecordingPath(int n)
{
  if (!voiceLoaded())
    return {};
  return VoiceFolder + "sentences/sentence" + std::to_string(n) + extension();
}
