#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveFolderLock.h"
#include "platform/time/Time.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

fs::path MakeFolder(const char* what) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / (std::string("blockhaul-") + what + "-" + std::to_string(rd()) + std::to_string(rd()));
  fs::create_directories(dir);
  return dir;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Two stores writing one file at the same time (as two games on one save folder would):
// every write replaces the file whole, so a reader never sees anything but a complete
// file of one writer or the other, and no write fails because the other took its file.
TEST(TwoWriters, OnOneFolderNeverLeaveAHalfWrittenFile) {
  LogCapture log;
  fs::path dir = MakeFolder("writers");
  fs::path file = dir / KeyValueStore::kFileName;
  constexpr int kWrites = 200;
  std::atomic<bool> done{false};
  std::atomic<int> failedWrites{0};

  auto writer = [&](const std::string& name) {
    KeyValueStore store(file);
    for (int i = 0; i < kWrites; ++i) {
      // Large enough that a write takes several system calls.
      store.SetString(name, std::string(20000 + i, static_cast<char>('a' + i % 26)));
      store.SetInt(name + ".count", i);
      if (!store.Save()) ++failedWrites;
    }
  };
  int unreadable = 0, reads = 0;
  std::thread reader([&] {
    while (!done) {
      AtomicFile::ReadResult r = AtomicFile::Read(file);
      if (r.status != AtomicFile::ReadStatus::Ok) continue;
      ++reads;
      if (!nlohmann::json::accept(r.content)) ++unreadable;
    }
  });
  std::thread first(writer, "first");
  std::thread second(writer, "second");
  first.join();
  second.join();
  done = true;
  reader.join();

  EXPECT_GT(reads, 0);
  EXPECT_EQ(unreadable, 0) << "of " << reads << " reads";
  EXPECT_EQ(failedWrites, 0);
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  // Nothing is left behind but the file itself.
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"prefs.json"});
  fs::remove_all(dir);
}

// A pipe to hear from a forked child.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(::pipe(fds), 0); }
  ~Pipe() {
    for (int fd : fds)
      if (fd >= 0) ::close(fd);
  }
};

// Another process holds the folder until it is told to stop (or killed).
class OtherGame {
 public:
  explicit OtherGame(const fs::path& folder) {
    Pipe ready;
    pid_ = ::fork();
    if (pid_ == 0) {
      std::string error;
      auto lock = SaveFolderLock::Acquire(folder, error);
      char ok = lock ? '1' : '0';
      (void)!::write(ready.fds[1], &ok, 1);
      for (;;) ::pause();
    }
    char ok = 0;
    EXPECT_EQ(::read(ready.fds[0], &ok, 1), 1);
    EXPECT_EQ(ok, '1');
  }
  ~OtherGame() { Kill(); }
  void Kill() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }
  pid_t Pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

TEST(SaveFolderLock, ASecondProcessIsRefusedUntilTheFirstEndsHoweverItEnds) {
  fs::path dir = MakeFolder("lock");
  {
    OtherGame other(dir);
    std::string error;
    bool heldElsewhere = false;
    EXPECT_EQ(SaveFolderLock::Acquire(dir, error, &heldElsewhere), nullptr);
    EXPECT_TRUE(heldElsewhere);
    EXPECT_EQ(error, "the save folder '" + dir.string() + "' is in use by another running game (process " +
                         std::to_string(other.Pid()) + ")");
    other.Kill();  // no clean shutdown: the system lets go of the lock
    auto lock = SaveFolderLock::Acquire(dir, error, &heldElsewhere);
    ASSERT_NE(lock, nullptr) << error;
    EXPECT_FALSE(heldElsewhere);
    // Within one process every holder shares the lock.
    EXPECT_EQ(SaveFolderLock::Acquire(dir, error), lock);
  }
  fs::remove_all(dir);
}

// A store opened on a folder that another game holds reads the records but never saves
// over them: the other game's progress stays as it is.
TEST(SaveFolderLock, AStoreOnAFolderInUseReadsButNeverWrites) {
  LogCapture log;
  fs::path dir = MakeFolder("lock-store");
  const std::string progress = R"({"level":"12","coins":"340"})";
  {
    std::ofstream(dir / KeyValueStore::kFileName) << progress;
  }
  OtherGame other(dir);
  Application::SetSaveDirectory(dir.string());
  Time::UseSystemClock(false);
  {
    Runtime runtime;
    EXPECT_EQ(Prefs::GetString("level"), "12");
    Prefs::SetString("level", "1");
    EXPECT_FALSE(Prefs::Save());
    runtime.Step(1.0f / 60.0f);
  }
  EXPECT_EQ(ReadFile(dir / KeyValueStore::kFileName), progress);
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "is in use by another running game (process " + std::to_string(other.Pid()) + ")"));
  other.Kill();
  fs::remove_all(dir);
}

}  // namespace
