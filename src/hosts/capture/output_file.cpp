#include "hosts/capture/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "hosts/capture/capture_settings.h"
#include "hosts/host/last_resorts.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace spin {
namespace {

// What differs between the systems: how a file is created, how its full
// name is found, whether links are followed and modes kept, which names are
// devices, and how the finished file replaces its target.
#ifdef _WIN32
// Windows: no links to follow, no modes to keep; folders end in either
// slash; one name in any case is one file; a rename replaces a file only
// when asked to.
constexpr const char* kSeparators = "/\\";
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_BINARY | O_NOINHERIT;

std::string resolvedTarget(const std::string& path) {
  return path;
}

void keepPermissionsOf(const std::string&, int) {}

// The volume and index of a file or folder, the same by any spelling.
bool fileIdOf(const std::string& path, std::string& id) {
  const HANDLE handle = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION information{};
  const bool known = GetFileInformationByHandle(handle, &information) != 0;
  CloseHandle(handle);
  if (!known) return false;
  id = std::to_string(information.dwVolumeSerialNumber) + ":" +
       std::to_string(information.nFileIndexHigh) + ":" + std::to_string(information.nFileIndexLow);
  return true;
}

// The data on the disk before the rename makes the file the target.
bool syncFile(const std::string& path) {
  const HANDLE handle = CreateFileA(path.c_str(), GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool flushed = FlushFileBuffers(handle) != 0;
  CloseHandle(handle);
  if (!flushed) errno = EIO;
  return flushed;
}

// The rename itself is written through (MOVEFILE_WRITE_THROUGH).
void syncFolder(const std::string&) {}

// A name as it compares with another.
std::string comparableName(std::string name) {
  for (char& c : name) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return name;
}

// A device (NUL, CON, COM1 and the like, in any folder and with any
// extension) or a name in the device space (\\.\pipe\...), which cannot
// be renamed onto.
bool isDeviceName(const std::string& path) {
  const std::string name = comparableName(path);
  if (name.rfind("\\\\.\\", 0) == 0 || name.rfind("//./", 0) == 0) return true;
  const std::size_t slash = name.find_last_of(kSeparators);
  std::string stem = name.substr(slash == std::string::npos ? 0 : slash + 1);
  stem = stem.substr(0, stem.find('.'));
  static constexpr const char* kDevices[] = {"nul", "con", "prn", "aux"};
  for (const char* device : kDevices) {
    if (stem == device) return true;
  }
  return stem.size() == 4 && (stem.rfind("com", 0) == 0 || stem.rfind("lpt", 0) == 0) &&
         stem[3] >= '1' && stem[3] <= '9';
}

// A named pipe (\\.\pipe\...), which cannot be sought in.
bool isPipe(const std::string& path) {
  const std::string name = comparableName(path);
  return name.rfind("\\\\.\\pipe\\", 0) == 0 || name.rfind("//./pipe/", 0) == 0;
}

bool isLink(const std::string&) {
  return false;
}

bool replaceFile(const std::string& from, const std::string& to) {
  if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) !=
      0) {
    return true;
  }
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return false;
}
#else
constexpr const char* kSeparators = "/";
constexpr int kCreateFlags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

bool fullPath(const std::string& path, std::string& resolved) {
  char buffer[PATH_MAX];
  if (realpath(path.c_str(), buffer) == nullptr) return false;
  resolved = buffer;
  return true;
}

// A link is followed, so that the file it names is the one replaced; a
// link to nothing (yet) names the file to create. A loop of links is left
// a link, which is refused.
std::string resolvedTarget(const std::string& path) {
  std::string at = path;
  for (int hop = 0; hop < 40; ++hop) {
    struct stat link {};
    if (lstat(at.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return at;
    std::string resolved;
    if (fullPath(at, resolved)) return resolved;
    char buffer[PATH_MAX];
    const ssize_t length = readlink(at.c_str(), buffer, sizeof buffer);
    if (length <= 0) return at;
    const std::string named(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = at.rfind('/');
    at = named.front() == '/' || slash == std::string::npos ? named
                                                            : at.substr(0, slash + 1) + named;
  }
  return at;
}

bool isLink(const std::string& path) {
  struct stat link {};
  return lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
}

// The device and inode of a file or folder, the same by any spelling.
bool fileIdOf(const std::string& path, std::string& id) {
  struct stat file {};
  if (stat(path.c_str(), &file) != 0) return false;
  id = std::to_string(file.st_dev) + ":" + std::to_string(file.st_ino);
  return true;
}

// The data on the disk before the rename makes the file the target; a
// file system that cannot sync (EINVAL) is taken as it is.
bool syncFile(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0 || errno == EINVAL;
  const int saved = errno;
  close(fd);
  errno = saved;
  return synced;
}

// The rename on the disk too; the file is in place already, so a failure
// here only loses that promise.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

bool isPipe(const std::string& path) {
  struct stat file {};
  return stat(path.c_str(), &file) == 0 && (S_ISFIFO(file.st_mode) || S_ISSOCK(file.st_mode));
}

// A replaced file keeps its permissions; a new one gets those of any new
// file (0666 less the umask, applied when it is created).
void keepPermissionsOf(const std::string& target, int fd) {
  struct stat file {};
  if (stat(target.c_str(), &file) == 0) fchmod(fd, file.st_mode & 07777);
}

bool replaceFile(const std::string& from, const std::string& to) {
  return std::rename(from.c_str(), to.c_str()) == 0;
}

std::string comparableName(std::string name) {
  return name;
}

// Devices are known by what stat says of them.
bool isDeviceName(const std::string&) {
  return false;
}
#endif

struct PathParts {
  std::string folder;  // with its trailing slash, or "" for the current one
  std::string stem;
  std::string extension;  // with its dot, or ""
};

PathParts partsOf(const std::string& path) {
  const std::size_t slash = path.find_last_of(kSeparators);
  PathParts parts;
  parts.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  parts.stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  parts.extension = dot == std::string::npos || dot == 0 ? "" : name.substr(dot);
  return parts;
}

bool isWrittenInPlace(const std::string& path) {
  if (isDeviceName(path)) return true;
  struct stat file {};
  return stat(path.c_str(), &file) == 0 && !S_ISREG(file.st_mode) && !S_ISDIR(file.st_mode);
}

bool isFolder(const std::string& path) {
  struct stat file {};
  return stat(path.c_str(), &file) == 0 && S_ISDIR(file.st_mode);
}

// Creates a file of a new name beside the target: a dot, its stem, six
// letters of chance and its extension.
int createBeside(const PathParts& parts, std::string& created) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device chance;
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string letters;
    for (int i = 0; i < 6; ++i) letters.push_back(kLetters[chance() % (sizeof kLetters - 1)]);
    created = parts.folder + "." + parts.stem + "-" + letters + parts.extension;
    const int fd = open(created.c_str(), kCreateFlags, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// What one file is, however it is spelled: the file itself when it is
// there, else its folder and its name in that folder.
std::string identityOf(const std::string& path) {
  const std::string target = resolvedTarget(path);
  std::string id;
  if (fileIdOf(target, id)) return id;
  const PathParts parts = partsOf(target);
  const std::string base = target.substr(parts.folder.size());
  if (fileIdOf(parts.folder.empty() ? "." : parts.folder, id)) {
    return id + "/" + comparableName(base);
  }
  return comparableName(target);
}

}  // namespace

OutputFile::OutputFile(std::string target) : target_(resolvedTarget(target)) {
  if (isFolder(target_)) {
    error_ = "it is a folder";
    return;
  }
  if (isLink(target_)) {
    error_ = std::strerror(ELOOP);
    return;
  }
  if (isWrittenInPlace(target_)) {
    writePath_ = std::move(target);  // keeps the extension a link may have
    inPlace_ = true;
    open_ = true;
    return;
  }
  const int fd = createBeside(partsOf(target_), writePath_);
  if (fd < 0) {
    error_ = std::strerror(errno);
    return;
  }
  lastResortTicket_ = noteTemporaryFile(writePath_.c_str());
  keepPermissionsOf(target_, fd);
  close(fd);
  open_ = true;
}

OutputFile::~OutputFile() {
  abandon();
}

bool OutputFile::commit() {
  if (!open_) return false;
  open_ = false;
  if (inPlace_) return true;
  // Forgotten only once renamed or removed: a sudden end just before
  // finds the temporary file still there.
  if (syncFile(writePath_) && replaceFile(writePath_, target_)) {
    forgetTemporaryFile(lastResortTicket_);
    syncFolder(partsOf(target_).folder);
    return true;
  }
  error_ = std::strerror(errno);
  std::remove(writePath_.c_str());
  forgetTemporaryFile(lastResortTicket_);
  return false;
}

void OutputFile::abandon() {
  if (!open_) return;
  open_ = false;
  if (inPlace_) return;
  std::remove(writePath_.c_str());
  forgetTemporaryFile(lastResortTicket_);
}

bool writeOutputFile(const std::string& target,
                     const std::function<bool(const std::string&)>& write) {
  OutputFile file(target);
  return file.isOpen() && write(file.writePath()) && file.commit();
}

bool checkOutputs(const std::vector<NamedOutput>& outputs, std::string& error) {
  using setting_text::fail;
  using setting_text::quoted;
  std::vector<std::string> identities;
  for (const NamedOutput& output : outputs) {
    {
      OutputFile probe(output.path);
      if (!probe.isOpen()) {
        const std::string named =
            probe.target() == output.path
                ? quoted(output.path)
                : quoted(probe.target()) + " (where the link " + quoted(output.path) + " points)";
        return fail(error, output.setting, "cannot create " + named + ": " + probe.error());
      }
      // A pipe cannot be sought in: only a file written from start to end fits.
      if (!output.streams && isPipe(probe.target())) {
        return fail(error, output.setting,
                    quoted(output.path) +
                        " is a pipe, and this kind of file is finished by going back to its "
                        "start; name a file, or a kind that is written straight through");
      }
    }
    identities.push_back(isWrittenInPlace(output.path) ? std::string() : identityOf(output.path));
  }
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      if (identities[i].empty() || identities[i] != identities[j]) continue;
      const std::string_view first = outputs[j].setting, second = outputs[i].setting;
      const std::string who =
          first == second ? std::string(first) : std::string(first) + " and " + std::string(second);
      return fail(
          error, who,
          "two outputs name the same file " + quoted(outputs[i].path) + "; give each its own");
    }
  }
  return true;
}

}  // namespace spin
