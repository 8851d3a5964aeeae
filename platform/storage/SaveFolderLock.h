#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace Engine {

// One running game per save folder. Two games writing one folder would each save their
// own copy of the player's records over the other's, so the first to start holds an
// exclusive lock on "<folder>/blockhaul.lock" (flock, released by the system when the
// process ends, however it ends) and a second process is refused. Within one process
// the lock is shared: every holder of the same folder gets the same lock, which is let
// go when the last one is destroyed.
class SaveFolderLock {
 public:
  static constexpr const char* kFileName = "blockhaul.lock";

  // The lock of `folder` (created when missing), or null with the reason in `error`,
  // e.g. "the save folder '/x' is in use by another running game (process 4711)";
  // `heldElsewhere` tells that case from a folder that cannot be made or opened.
  static std::shared_ptr<SaveFolderLock> Acquire(const std::filesystem::path& folder, std::string& error,
                                                 bool* heldElsewhere = nullptr);

  ~SaveFolderLock();
  SaveFolderLock(const SaveFolderLock&) = delete;
  SaveFolderLock& operator=(const SaveFolderLock&) = delete;

  const std::filesystem::path& Folder() const { return folder_; }

 private:
  SaveFolderLock(std::filesystem::path folder, std::string key, int fd)
      : folder_(std::move(folder)), key_(std::move(key)), fd_(fd) {}

  std::filesystem::path folder_;
  std::string key_;
  int fd_ = -1;
};

}  // namespace Engine
