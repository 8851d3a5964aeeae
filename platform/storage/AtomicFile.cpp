#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <system_error>

namespace Engine {

namespace {

std::string Describe(const std::string& what, const std::filesystem::path& p, int err) {
  return what + " '" + p.string() + "': " + std::strerror(err);
}

bool WriteAll(int fd, std::string_view data, int& err) {
  const char* p = data.data();
  size_t left = data.size();
  while (left > 0) {
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be opened or synced (some file
// systems refuse) does not make the write fail, the data is already on disk.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

namespace {
std::atomic<uint64_t> g_nextSequence{1};
std::atomic<AtomicFile::WriteObserver> g_writeObserver{nullptr};
constexpr std::string_view kTempMark = ".tmp-";

// The process that wrote a temporary file "<target>.tmp-<pid>-<n>", or 0 when the name
// is not one of ours.
pid_t WriterOf(const std::string& name, const std::string& prefix) {
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return 0;
  const char* p = name.data() + prefix.size();
  const char* end = name.data() + name.size();
  long long pid = 0;
  auto [dash, ec] = std::from_chars(p, end, pid);
  if (ec != std::errc() || dash == end || *dash != '-' || pid <= 0) return 0;
  uint64_t n = 0;
  auto [last, ec2] = std::from_chars(dash + 1, end, n);
  if (ec2 != std::errc() || last != end) return 0;
  return static_cast<pid_t>(pid);
}
}  // namespace

uint64_t AtomicFile::NextSequence() { return g_nextSequence.load(); }

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& target, uint64_t sequence) {
  std::filesystem::path tmp = target;
  tmp += std::string(kTempMark) + std::to_string(::getpid()) + "-" + std::to_string(sequence);
  return tmp;
}

int AtomicFile::RemoveStaleTemporaryFiles(const std::filesystem::path& target) {
  std::error_code ec;
  const std::filesystem::path folder = target.parent_path().empty() ? "." : target.parent_path();
  const std::string prefix = target.filename().string() + std::string(kTempMark);
  int removed = 0;
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    pid_t writer = WriterOf(it->path().filename().string(), prefix);
    if (writer == 0 || writer == ::getpid()) continue;
    // A writer that still runs may be about to rename its file into place.
    if (::kill(writer, 0) == 0 || errno != ESRCH) continue;
    std::error_code rm;
    if (std::filesystem::remove(it->path(), rm)) ++removed;
  }
  return removed;
}

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& target, std::string_view content) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the folder '" + folder.string() + "': " + ec.message();
  }
  // Each write has a file of its own, so two writers (threads, or two processes on one
  // folder) never rename each other's half-written text into place.
  // A file of that name left by an ended process that had this process's id is skipped,
  // never reused; anything else in the way is a failure.
  std::filesystem::path tmp;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    tmp = TempPathFor(target, g_nextSequence.fetch_add(1));
    fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) break;
    int err = errno;
    struct stat st {};
    bool leftover = err == EEXIST && ::lstat(tmp.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    if (!leftover || attempt == 100) return Describe("cannot create", tmp, err);
  }

  int err = 0;
  std::string failure;
  if (!WriteAll(fd, content, err)) failure = Describe("cannot write", tmp, err);
  else if (::fsync(fd) != 0) failure = Describe("cannot flush", tmp, errno);
  if (::close(fd) != 0 && failure.empty()) failure = Describe("cannot close", tmp, errno);
  if (failure.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) {
    int err = errno;
    std::error_code ec;
    // Name the file that is really gone: the temporary one, or the folder of both.
    if (err == ENOENT && !std::filesystem::exists(tmp, ec))
      failure = "the temporary file '" + tmp.string() + "' disappeared before it could replace '" + target.string() + "'";
    else
      failure = Describe("cannot move", tmp, err) + " (over '" + target.string() + "')";
  }
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return failure;
  }
  SyncFolder(folder);
  if (WriteObserver observer = g_writeObserver.load()) observer(target);
  return std::nullopt;
}

void AtomicFile::SetWriteObserver(WriteObserver observer) { g_writeObserver.store(observer); }

AtomicFile::ReadResult AtomicFile::Read(const std::filesystem::path& file) {
  ReadResult r;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) {
      r.status = ReadStatus::Missing;
      return r;
    }
    r.status = ReadStatus::Failed;
    r.error = Describe("cannot open", file, errno);
    return r;
  }
  struct stat st {};
  if (::fstat(fd, &st) == 0 && !S_ISREG(st.st_mode)) {
    ::close(fd);
    r.status = ReadStatus::Failed;
    r.error = std::string("'").append(file.string()).append("' is not a regular file");
    return r;
  }
  char buffer[16384];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      r.status = ReadStatus::Failed;
      r.error = Describe("cannot read", file, errno);
      ::close(fd);
      return r;
    }
    if (n == 0) break;
    r.content.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  r.status = ReadStatus::Ok;
  return r;
}

}  // namespace Engine
