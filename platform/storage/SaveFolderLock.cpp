#include "platform/storage/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <mutex>

namespace Engine {

namespace {
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::weak_ptr<SaveFolderLock>> held;
};
Registry& TheRegistry() {
  static Registry r;
  return r;
}

// The holder's process id as it wrote it into the lock file; empty when unreadable.
std::string HolderOf(int fd) {
  char buffer[32] = {};
  ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
  if (n <= 0) return {};
  std::string text(buffer, static_cast<size_t>(n));
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text.find_first_not_of("0123456789") == std::string::npos ? text : std::string();
}
}  // namespace

std::shared_ptr<SaveFolderLock> SaveFolderLock::Acquire(const std::filesystem::path& folder, std::string& error,
                                                        bool* heldElsewhere) {
  if (heldElsewhere) *heldElsewhere = false;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    error = "cannot create the save folder '" + folder.string() + "': " + ec.message();
    return nullptr;
  }
  std::filesystem::path canonical = std::filesystem::weakly_canonical(folder, ec);
  const std::string key = (ec ? folder : canonical).string();

  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  if (auto it = registry.held.find(key); it != registry.held.end())
    if (auto lock = it->second.lock()) return lock;

  const std::filesystem::path file = folder / kFileName;
  int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) {
    error = "cannot open the lock file '" + file.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    int err = errno;
    std::string holder = HolderOf(fd);
    ::close(fd);
    if (err == EWOULDBLOCK && heldElsewhere) *heldElsewhere = true;
    if (err == EWOULDBLOCK)
      error = "the save folder '" + folder.string() + "' is in use by another running game" +
              (holder.empty() ? std::string() : " (process " + holder + ")");
    else
      error = "cannot lock '" + file.string() + "': " + std::strerror(err);
    return nullptr;
  }
  // Who holds it, for the message the next one gets.
  std::string pid = std::to_string(::getpid()) + "\n";
  if (::ftruncate(fd, 0) == 0) (void)!::pwrite(fd, pid.data(), pid.size(), 0);

  std::shared_ptr<SaveFolderLock> lock(new SaveFolderLock(folder, key, fd));
  registry.held[key] = lock;
  return lock;
}

SaveFolderLock::~SaveFolderLock() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  if (auto it = registry.held.find(key_); it != registry.held.end() && it->second.expired()) registry.held.erase(it);
  // Closing the only descriptor releases the lock. The file itself stays: removing it
  // would let a starting game lock a new file while another still holds the old one.
  if (fd_ >= 0) ::close(fd_);
}

}  // namespace Engine
