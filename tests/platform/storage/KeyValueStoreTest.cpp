#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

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
#include "platform/storage/Prefs.h"
#include "platform/storage/SaveFolderLock.h"
#include "platform/time/Time.h"

using namespace Engine;
namespace fs = std::filesystem;

namespace {

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const fs::path& p, const std::string& text) {
  std::ofstream out(p, std::ios::binary);
  out << text;
}

// The files of a save folder besides its lock file, which every running store holds.
std::vector<std::string> FilesIn(const fs::path& dir) {
  std::vector<std::string> names;
  for (auto& e : fs::directory_iterator(dir))
    if (e.path().filename() != SaveFolderLock::kFileName) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// A save folder that outlives several runtimes, as the player's folder outlives runs.
class PrefsStore : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device rd;
    dir_ = fs::temp_directory_path() / ("blockhaul-prefs-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(dir_);
    Application::SetSaveDirectory(dir_.string());
    Time::UseSystemClock(false);
    StartRuntime();
  }
  void TearDown() override {
    runtime_.reset();
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  void StartRuntime() {
    runtime_.reset();
    runtime_ = std::make_unique<Runtime>();
  }
  // A frame, and the write it may have handed to the background writer.
  void Frame() {
    runtime_->Step(1.0f / 60.0f);
    Prefs::Store().FinishWrites();
  }

  fs::path File() const { return dir_ / "prefs.json"; }
  // A new runtime over a file holding level 1, whose next 20 writes fail: folders stand
  // where their temporary files should go, which stops every write, even root's.
  std::vector<fs::path> FailTheNextWrites() {
    WriteFile(File(), R"({"level":"1"})");
    StartRuntime();
    std::vector<fs::path> blockers;
    for (uint64_t n = AtomicFile::NextSequence(); blockers.size() < 20; ++n) {
      blockers.push_back(AtomicFile::TempPathFor(File(), n));
      fs::create_directories(blockers.back());
    }
    return blockers;
  }
  nlohmann::json OnDisk() const { return nlohmann::json::parse(ReadFile(File())); }

  LogCapture log_;
  fs::path dir_;
  std::unique_ptr<Runtime> runtime_;
};

TEST_F(PrefsStore, ValuesOfEveryKindSurviveANewRuntime) {
  Prefs::SetString("name", "Ada \"the\" driver \xC3\xA9");
  Prefs::SetInt("coins", -2147483647 - 1);
  Prefs::SetFloat("volume", 0.1f);
  Prefs::SetFloat("tiny", 1.0e-30f);
  Prefs::SetString("empty", "");
  StartRuntime();  // teardown writes the last changes

  EXPECT_EQ(Prefs::GetString("name"), "Ada \"the\" driver \xC3\xA9");
  EXPECT_EQ(Prefs::GetInt("coins"), -2147483647 - 1);
  EXPECT_EQ(Prefs::GetFloat("volume"), 0.1f);
  EXPECT_EQ(Prefs::GetFloat("tiny"), 1.0e-30f);
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "fallback"), "");
  EXPECT_EQ(Prefs::GetString("absent", "fallback"), "fallback");
  EXPECT_FALSE(Prefs::HasKey("absent"));
  // Every value is stored as text, floats in their shortest exact form.
  EXPECT_EQ(OnDisk()["volume"], "0.1");
  EXPECT_EQ(OnDisk()["coins"], "-2147483648");
  EXPECT_EQ(log_.Count(LogLevel::Warning) + log_.Count(LogLevel::Error), 0);
}

TEST_F(PrefsStore, ChangesAreWrittenAtTheEndOfTheFrameWithNoTemporaryFileLeft) {
  Prefs::SetString("a", "1");
  EXPECT_FALSE(fs::exists(File())) << "nothing is written before the frame ends";
  Frame();
  ASSERT_TRUE(fs::exists(File()));
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"a", "1"}}));
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"prefs.json"});

  Prefs::SetString("b", "2");
  Prefs::DeleteKey("a");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"b", "2"}}));
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"prefs.json"});

  // Writing a value the store already holds does not touch the disk.
  fs::remove(File());
  Prefs::SetString("b", "2");
  Frame();
  EXPECT_FALSE(fs::exists(File()));
}

// Where the lasting copy of the save folder is elsewhere (the browser's database), the
// backend copies each finished write out: it hears of every write that replaced the
// file, and of none that failed.
TEST_F(PrefsStore, TheWriteObserverHearsOfEveryFinishedWriteOnly) {
  static std::vector<std::string> written;
  written.clear();
  AtomicFile::SetWriteObserver([](const fs::path& target) { written.push_back(target.filename().string()); });
  Prefs::SetString("a", "1");
  Frame();
  EXPECT_EQ(written, std::vector<std::string>{"prefs.json"});
  Prefs::SetString("a", "2");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(written.size(), 2u);
  // A folder that cannot be made (a file stands in its place): no write, no report.
  std::ofstream(dir_ / "blocker") << "x";
  EXPECT_TRUE(AtomicFile::Write(dir_ / "blocker" / "prefs.json", "{}").has_value());
  AtomicFile::SetWriteObserver(nullptr);
  EXPECT_EQ(written.size(), 2u);
}

// A synced write can take milliseconds: the frame-end save leaves it to another thread,
// while an explicit save writes before it returns.
TEST_F(PrefsStore, TheFrameEndSaveWritesOnAnotherThread) {
  static std::vector<std::thread::id> writers;
  writers.clear();
  AtomicFile::SetWriteObserver([](const fs::path&) { writers.push_back(std::this_thread::get_id()); });
  Prefs::SetString("a", "1");
  Frame();
  Prefs::SetString("a", "2");
  EXPECT_TRUE(Prefs::Save());
  AtomicFile::SetWriteObserver(nullptr);
  ASSERT_EQ(writers.size(), 2u);
  EXPECT_NE(writers[0], std::this_thread::get_id());
  EXPECT_EQ(writers[1], std::this_thread::get_id());
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"a", "2"}}));
}

TEST_F(PrefsStore, DeletionsArePersisted) {
  Prefs::SetString("a", "1");
  Prefs::SetString("b", "2");
  Prefs::SetString("c", "3");
  Frame();
  Prefs::DeleteKey("b");
  Prefs::DeleteKey("never-there");
  StartRuntime();
  EXPECT_EQ(Prefs::Store().Keys(), (std::vector<std::string>{"a", "c"}));
  Prefs::DeleteAll();
  StartRuntime();
  EXPECT_TRUE(Prefs::Store().Keys().empty());
  EXPECT_EQ(OnDisk(), nlohmann::json::object());
}

TEST_F(PrefsStore, NumbersThatDoNotParseGiveTheDefault) {
  struct Case {
    const char* stored;
    int32_t asInt;
    float asFloat;
  } cases[] = {
      {"42", 42, 42.0f},      {"-7", -7, -7.0f},         {"3.5", -1, 3.5f},        {"abc", -1, -1.0f},
      {"", -1, -1.0f},        {"12abc", -1, -1.0f},      {" 5", -1, -1.0f},        {"99999999999", -1, 99999999999.0f},
      {"1e3", -1, 1000.0f},
  };
  for (auto& c : cases) {
    Prefs::SetString("k", c.stored);
    EXPECT_EQ(Prefs::GetInt("k", -1), c.asInt) << '"' << c.stored << '"';
    EXPECT_EQ(Prefs::GetFloat("k", -1.0f), c.asFloat) << '"' << c.stored << '"';
  }
}

TEST_F(PrefsStore, TheSaveFolderIsCreatedWhenMissing) {
  fs::path nested = dir_ / "not" / "yet";
  Application::SetSaveDirectory(nested.string());
  StartRuntime();
  Prefs::SetInt("level", 3);
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(nlohmann::json::parse(ReadFile(nested / "prefs.json")), (nlohmann::json{{"level", "3"}}));
}

// The process id of a process that has ended.
pid_t EndedProcess() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

TEST_F(PrefsStore, ALeftoverTemporaryFileFromACrashIsIgnoredAndRemoved) {
  WriteFile(File(), R"({"level":"4"})");
  // The crash hit mid-write; a writer that still runs (process 1) is left alone.
  const std::string crashed = "prefs.json.tmp-" + std::to_string(EndedProcess()) + "-3";
  WriteFile(dir_ / crashed, R"({"level":"5","coi)");
  WriteFile(dir_ / "prefs.json.tmp-1-8", R"({"level":"6"})");
  StartRuntime();
  EXPECT_EQ(Prefs::GetString("level"), "4");
  Prefs::SetString("coins", "10");
  Frame();
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"level", "4"}, {"coins", "10"}}));
  EXPECT_EQ(FilesIn(dir_), (std::vector<std::string>{"prefs.json", "prefs.json.tmp-1-8"}));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

// Each unusable file is moved aside untouched, reported once, and the store starts empty.
TEST_F(PrefsStore, AnUnusableFileIsKeptAsideWithOneWarningAndTheStoreStartsEmpty) {
  struct Case {
    const char* text;
    const char* problem;
  } cases[] = {
      {R"({"level":"4", "coins":)", "is not valid JSON (line 1, column 23"},
      {"{\n  \"level\": \"4\",\n  oops\n}", "is not valid JSON (line 3, column 3"},
      {"", "is not valid JSON"},
      {R"(["level","4"])", "is not a JSON object of strings (it holds an array)"},
      {R"("just text")", "is not a JSON object of strings (it holds a string)"},
      {"null", "is not a JSON object of strings (it holds null)"},
      // The reader's other complaints count the same as a syntax error.
      {R"({"level":"4","x":1e400})", "is not valid JSON (line 1, column 18: the number 1e400 is out of range)"},
      {R"({"level":"4","x":-1e400})", "is not valid JSON (line 1, column 18: the number -1e400 is out of range)"},
      {"{\"level\":\"\xff\"}", "is not valid JSON (line 1, column 11: syntax error while parsing value - invalid string: ill-formed UTF-8 byte"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    runtime_.reset();
    for (auto& e : fs::directory_iterator(dir_)) fs::remove_all(e.path());
    WriteFile(File(), c.text);
    log_.Clear();
    StartRuntime();

    EXPECT_FALSE(Prefs::HasKey("level"));
    EXPECT_EQ(Prefs::GetString("level", "none"), "none");
    ASSERT_EQ(log_.Count(LogLevel::Warning), 1);
    const std::string& warning = log_.Lines().at(0).text;
    EXPECT_NE(warning.find(File().string()), std::string::npos) << warning;
    EXPECT_NE(warning.find(c.problem), std::string::npos) << warning;
    // The virtual clock of a headless run starts at its fixed epoch.
    fs::path aside = dir_ / "prefs.json.corrupt-20270101T000000Z";
    EXPECT_NE(warning.find(aside.string()), std::string::npos) << warning;
    ASSERT_TRUE(fs::exists(aside));
    EXPECT_EQ(ReadFile(aside), c.text);

    Prefs::SetString("level", "1");
    Frame();
    EXPECT_EQ(OnDisk(), (nlohmann::json{{"level", "1"}}));
    EXPECT_EQ(ReadFile(aside), c.text) << "the kept file is never replaced";
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  }
}

TEST_F(PrefsStore, AnEarlierKeptFileIsNeverOverwritten) {
  fs::path first = dir_ / "prefs.json.corrupt-20270101T000000Z";
  WriteFile(first, "older damage");
  WriteFile(File(), "{broken");
  StartRuntime();
  EXPECT_FALSE(Prefs::HasKey("x"));
  EXPECT_EQ(ReadFile(first), "older damage");
  EXPECT_EQ(ReadFile(dir_ / "prefs.json.corrupt-20270101T000000Z-2"), "{broken");
}

TEST_F(PrefsStore, AFolderInPlaceOfTheFileIsMovedAsideAndSavingWorks) {
  fs::create_directories(File() / "inner");
  StartRuntime();
  Prefs::SetString("a", "1");
  EXPECT_TRUE(Prefs::Save());
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"a", "1"}}));
  EXPECT_TRUE(fs::is_directory(dir_ / "prefs.json.corrupt-20270101T000000Z" / "inner"));
  EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Warning, "could not be read"));
}

TEST_F(PrefsStore, ValuesThatAreNotStringsAreDroppedOneWarningEachAndTheOriginalIsKept) {
  const std::string original = R"({"good":"yes","count":5,"flag":true,"nested":{"a":"b"},"gone":null,"list":["x"]})";
  WriteFile(File(), original);
  StartRuntime();

  EXPECT_EQ(Prefs::GetString("good"), "yes");
  EXPECT_EQ(Prefs::Store().Keys(), std::vector<std::string>{"good"});
  ASSERT_EQ(log_.Count(LogLevel::Warning), 5);
  for (const char* key : {"\"count\" is a number", "\"flag\" is a boolean", "\"nested\" is an object", "\"gone\" is null",
                          "\"list\" is an array"})
    EXPECT_TRUE(log_.Contains(LogLevel::Warning, key)) << key;
  fs::path aside = dir_ / "prefs.json.corrupt-20270101T000000Z";
  EXPECT_EQ(ReadFile(aside), original);
  EXPECT_EQ(ReadFile(File()), original) << "the file is only replaced by a save";

  // Reading again in the same run reports nothing new.
  EXPECT_FALSE(Prefs::HasKey("count"));
  Prefs::SetString("more", "1");
  Frame();
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"good", "yes"}, {"more", "1"}}));
  EXPECT_EQ(ReadFile(aside), original);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 5);

  // The cleaned file reads back without complaint.
  StartRuntime();
  EXPECT_EQ(Prefs::GetString("more"), "1");
  EXPECT_EQ(log_.Count(LogLevel::Warning), 5);
}

TEST_F(PrefsStore, AWriteFailureLogsOneErrorKeepsTheValuesAndTheOldFile) {
  std::vector<fs::path> blockers = FailTheNextWrites();

  Prefs::SetString("level", "2");
  EXPECT_FALSE(Prefs::Save());
  for (int i = 0; i < 5; ++i) {
    Prefs::SetInt("frame", i);
    Frame();
  }
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, File().string()));
  EXPECT_EQ(ReadFile(File()), R"({"level":"1"})");
  EXPECT_EQ(Prefs::GetString("level"), "2");
  EXPECT_EQ(Prefs::GetInt("frame"), 4);

  // Once the folder is writable again the next change goes out (within the save
  // interval), with everything held.
  for (auto& blocker : blockers) fs::remove_all(blocker);
  Prefs::SetString("after", "ok");
  for (int i = 0; i < 61; ++i) Frame();
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"level", "2"}, {"frame", "4"}, {"after", "ok"}}));
  EXPECT_EQ(FilesIn(dir_), std::vector<std::string>{"prefs.json"});
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

// The frame-end writes fail on the writer thread: the game thread hears of it once, keeps
// every value, and the first write after the folder mends holds them all.
TEST_F(PrefsStore, BackgroundWriteFailuresAreReportedOnceAndNothingIsLost) {
  std::vector<fs::path> blockers = FailTheNextWrites();
  Prefs::SetString("level", "2");
  for (int i = 0; i < 150; ++i) {  // two and a half seconds: several frame-end writes
    Prefs::SetInt("frame", i);
    runtime_->Step(1.0f / 60.0f);
  }
  Prefs::Store().FinishWrites();
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_EQ(ReadFile(File()), R"({"level":"1"})");
  EXPECT_TRUE(Prefs::Store().HasUnsavedChanges());

  for (auto& blocker : blockers) fs::remove_all(blocker);
  Prefs::SetString("after", "ok");
  for (int i = 0; i < 61; ++i) runtime_->Step(1.0f / 60.0f);
  Prefs::Store().FinishWrites();
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"level", "2"}, {"frame", "149"}, {"after", "ok"}}));
  EXPECT_FALSE(Prefs::Store().HasUnsavedChanges());
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(PrefsStore, ChangesInQuickSuccessionAreGatheredIntoOneWritePerInterval) {
  StartRuntime();
  Prefs::SetInt("coins", 1);
  Frame();
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"coins", "1"}}));  // a lone change goes out at once
  for (int i = 2; i <= 30; ++i) {
    Prefs::SetInt("coins", i);
    Frame();
  }
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"coins", "1"}}));  // half a second of changes held back
  for (int i = 0; i < 31; ++i) Frame();
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"coins", "30"}}));
  Prefs::SetInt("coins", 31);
  Application::SetFocus(false);  // leaving the game writes what is pending
  EXPECT_EQ(OnDisk(), (nlohmann::json{{"coins", "31"}}));
  Application::SetFocus(true);
}

TEST_F(PrefsStore, ASaveFolderThatCannotBeMadeIsReportedOnce) {
  WriteFile(dir_ / "occupied", "a file, not a folder");
  Application::SetSaveDirectory((dir_ / "occupied" / "save").string());
  StartRuntime();
  Prefs::SetString("a", "1");
  Frame();
  Prefs::SetString("b", "2");
  Frame();
  StartRuntime();  // the teardown save fails too, quietly
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  EXPECT_TRUE(log_.Contains(LogLevel::Error, "cannot create the folder"));
}

TEST(AtomicFile, WriteReplacesTheWholeFileAndReadReportsMissingFiles) {
  std::random_device rd;
  fs::path dir = fs::temp_directory_path() / ("blockhaul-atomic-" + std::to_string(rd()));
  fs::path target = dir / "sub" / "record.json";
  EXPECT_EQ(AtomicFile::Read(target).status, AtomicFile::ReadStatus::Missing);
  ASSERT_FALSE(AtomicFile::Write(target, std::string(100000, 'x')).has_value());
  ASSERT_FALSE(AtomicFile::Write(target, "short").has_value());
  auto r = AtomicFile::Read(target);
  EXPECT_EQ(r.status, AtomicFile::ReadStatus::Ok);
  EXPECT_EQ(r.content, "short");
  EXPECT_EQ(FilesIn(dir / "sub"), std::vector<std::string>{"record.json"});
  // A leftover of an ended process that had this one's id does not stand in the way.
  const fs::path leftover = AtomicFile::TempPathFor(target, AtomicFile::NextSequence());
  WriteFile(leftover, "{half");
  ASSERT_FALSE(AtomicFile::Write(target, "again").has_value());
  EXPECT_EQ(AtomicFile::Read(target).content, "again");
  EXPECT_EQ(ReadFile(leftover), "{half");
  EXPECT_EQ(AtomicFile::Read(dir).status, AtomicFile::ReadStatus::Failed);
  fs::remove_all(dir);
}

}  // namespace
