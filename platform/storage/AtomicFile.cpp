#include "platform/storage/AtomicFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& target) {
  std::filesystem::path tmp = target;
  tmp += ".tmp";
  return tmp;
}

std::optional<std::string> AtomicFile::Write(const std::filesystem::path& target, std::string_view content) {
  const std::filesystem::path folder = target.parent_path();
  if (!folder.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the folder '" + folder.string() + "': " + ec.message();
  }
  const std::filesystem::path tmp = TempPathFor(target);
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return Describe("cannot create", tmp, errno);

  int err = 0;
  std::string failure;
  if (!WriteAll(fd, content, err)) failure = Describe("cannot write", tmp, err);
  else if (::fsync(fd) != 0) failure = Describe("cannot flush", tmp, errno);
  if (::close(fd) != 0 && failure.empty()) failure = Describe("cannot close", tmp, errno);
  if (failure.empty() && ::rename(tmp.c_str(), target.c_str()) != 0) failure = Describe("cannot replace", target, errno);
  if (!failure.empty()) {
    ::unlink(tmp.c_str());
    return failure;
  }
  SyncFolder(folder);
  return std::nullopt;
}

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
