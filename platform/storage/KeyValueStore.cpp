/*
 * Keeps key and value strings in a sorted map, loads them from a JSON file on first access and
 * writes the whole map back on request. A change only raises a generation number, and the saves
 * compare it with the generations last written and last failed to decide whether there is work.
 * PrepareWrite makes the text and WriteDone records the outcome, whether Save writes the file
 * itself or the writer thread does. That thread works on a copied text handed over under its
 * mutex, while the map and the counters stay with the calling thread. The saves first take in an
 * earlier write's outcome, so that they decide on current counters.
 */
#include "platform/storage/KeyValueStore.h"

#include <charconv>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"
#include "platform/core/NumberText.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/Json.h"
#include "platform/time/Time.h"

namespace Engine {

namespace {

// "20270101T000000Z" for the wall clock of the moment (virtual on headless runs).
std::string UtcStamp() {
  int64_t ms = Time::WallClockMilliseconds();
  // The division drops the milliseconds, so two stamps within one second are equal; KeepAside adds
  // a number when that happens.
  std::time_t seconds = static_cast<std::time_t>(ms / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[32];
  std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
  return buffer;
}

std::string Quoted(std::string_view key) {
  // Dumping as JSON adds the quotes and escapes; the replace handler keeps a key with broken UTF-8
  // from throwing.
  return nlohmann::json(std::string(key)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// One thread that writes the store's file, one write at a time. The game thread hands it
// a copy of the text and later takes in the outcome; the thread sleeps in between.
struct KeyValueStore::BackgroundWriter {
  // Guards the job and its outcome. The path is set before the thread starts and does not change,
  // so Run reads it without the lock.
  std::mutex mutex;
  std::condition_variable wake;  // a job came, or the writer is to stop
  std::condition_variable done;  // the job finished
  std::filesystem::path file;
  std::string text;
  uint64_t generation = 0;
  bool hasJob = false;
  bool busy = false;  // a job handed over whose outcome was not taken in
  bool finished = false;
  bool stop = false;
  std::optional<std::string> error;
  std::thread thread;

  explicit BackgroundWriter(std::filesystem::path target) : file(std::move(target)) {
    // Started in the body, when the other members are already built, because Run uses them at
    // once.
    thread = std::thread([this] { Run(); });
  }
  ~BackgroundWriter() {
    {
      std::lock_guard lock(mutex);
      // Set under the mutex, so that Run cannot check the flag, miss the notification and then
      // sleep for good. A job still waiting is written before Run returns.
      stop = true;
    }
    wake.notify_one();
    thread.join();
  }
  void Run() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [this] { return stop || hasJob; });
      if (!hasJob) return;  // stopping with nothing left to write
      hasJob = false;
      // The text is moved out so that the lock can be released during the slow write; the game
      // thread can then check for an outcome without waiting on the disk.
      std::string content = std::move(text);
      lock.unlock();
      std::optional<std::string> outcome = AtomicFile::Write(file, content);
      lock.lock();
      error = std::move(outcome);
      finished = true;
      done.notify_all();
    }
  }
};

KeyValueStore::KeyValueStore(std::filesystem::path file) : file_(std::move(file)) {}

KeyValueStore::~KeyValueStore() {
  // A write on its way completes: it holds values the player may not have elsewhere.
  TakeFinishedWrite(true);
}

void KeyValueStore::EnsureLoaded() {
  if (!loaded_) Load();
}

// Tries the stamped name, then the same name with "-2", "-3" and so on until one is free. A
// dangling symbolic link counts as taken, since the link itself is examined.
std::filesystem::path KeyValueStore::KeepAside(bool copy, std::string& error) {
  const std::string base = file_.string() + ".corrupt-" + UtcStamp();
  std::filesystem::path aside = base;
  std::error_code ec;
  // Never replace an earlier kept file: each one may be all that is left of a record.
  for (int n = 2; std::filesystem::symlink_status(aside, ec).type() != std::filesystem::file_type::not_found; ++n)
    aside = base + "-" + std::to_string(n);
  if (copy) std::filesystem::copy_file(file_, aside, std::filesystem::copy_options::none, ec);
  else std::filesystem::rename(file_, aside, ec);
  if (ec) {
    error = ec.message();
    return {};
  }
  return aside;
}

void KeyValueStore::Load() {
  // Set before reading, so that a file that fails to load is not read again on each access.
  loaded_ = true;
  values_.clear();
  AtomicFile::RemoveStaleTemporaryFiles(file_);
  AtomicFile::ReadResult read = AtomicFile::Read(file_);
  // No file is simply an empty store; both generations are still 0, so nothing is written until a
  // value changes.
  if (read.status == AtomicFile::ReadStatus::Missing) return;

  std::string problem;
  std::vector<std::pair<std::string, const char*>> badEntries;
  nlohmann::json doc;
  if (read.status == AtomicFile::ReadStatus::Failed) {
    problem = "could not be read (" + read.error + ")";
  } else {
    JsonError error;
    auto parsed = TryParseJson(read.content, file_.string(), error);
    if (!parsed) {
      std::string where = error.line > 0 ? "line " + std::to_string(error.line) + ", column " + std::to_string(error.column) + ": " : "";
      problem = "is not valid JSON (" + where + error.message + ")";
    } else if (!parsed->is_object()) {
      problem = std::string("is not a JSON object of strings (it holds ") + JsonKindName(*parsed) + ")";
    } else {
      // One bad entry does not cost the others: {"a":"1","b":2} loads a, and b is listed as "a
      // number" for the warning below.
      for (auto it = parsed->begin(); it != parsed->end(); ++it) {
        if (it.value().is_string()) values_.emplace(it.key(), it.value().get<std::string>());
        else badEntries.emplace_back(it.key(), JsonKindName(it.value()));
      }
    }
  }

  if (!problem.empty()) {
    values_.clear();
    std::string error;
    std::filesystem::path aside = KeepAside(false, error);
    if (aside.empty()) {
      // PreservePending tries the move again before the next write, which may not go ahead until
      // it works.
      preserveBeforeSave_ = true;
      moveAside_ = true;
      Log::Warning("Prefs file '" + file_.string() + "' " + problem + "; it could not be moved aside (" + error +
                   ") and will not be replaced until it can be. The store starts empty.");
    } else {
      Log::Warning("Prefs file '" + file_.string() + "' " + problem + "; it was kept as '" + aside.string() +
                   "' and the store starts empty.");
    }
    return;
  }

  if (!badEntries.empty()) {
    std::string error;
    // A copy, not a move: the good entries were loaded, and dropping the others does not count as
    // a change, so the file must stay in place until a real save.
    std::filesystem::path aside = KeepAside(true, error);
    std::string kept = aside.empty() ? "the original file could not be copied aside (" + error + ") and will not be replaced until it can be"
                                     : "the original file is kept as '" + aside.string() + "'";
    if (aside.empty()) {
      preserveBeforeSave_ = true;
      moveAside_ = false;
    }
    for (auto& [key, kind] : badEntries)
      Log::Warning("Prefs file '" + file_.string() + "': the value of key " + Quoted(key) + " is " + kind +
                   ", not a string; the entry was dropped (" + kept + ").");
  }
}

bool KeyValueStore::PreservePending() {
  if (!preserveBeforeSave_) return true;
  std::error_code ec;
  if (!std::filesystem::exists(std::filesystem::symlink_status(file_, ec))) {
    preserveBeforeSave_ = false;  // gone already: nothing left to protect
    return true;
  }
  std::string error;
  // KeepAside takes "copy" while the flag means "move", hence the negation.
  std::filesystem::path aside = KeepAside(!moveAside_, error);
  if (aside.empty()) {
    ReportWriteFailure("the earlier file could not be kept aside (" + error + ")");
    return false;
  }
  preserveBeforeSave_ = false;
  Log::Info("Prefs file '" + file_.string() + "' was kept as '" + aside.string() + "' before being replaced.");
  return true;
}

void KeyValueStore::ReportWriteFailure(const std::string& what) {
  if (writeErrorReported_) return;
  writeErrorReported_ = true;
  Log::Error("Prefs could not be saved to '" + file_.string() + "': " + what + ". The values are kept in memory.");
}

std::optional<std::string> KeyValueStore::PrepareWrite() {
  // Checked before PreservePending, which would otherwise rename or copy files in a folder this
  // store must not write to.
  if (WritesRefused()) {
    // Marks this generation as failed, so that the automatic saves stay quiet until another
    // change.
    failedGeneration_ = generation_;
    ReportWriteFailure(refusedBecause_);
    return std::nullopt;
  }
  if (!PreservePending()) {
    failedGeneration_ = generation_;
    return std::nullopt;
  }
  // Starts as an object, so that an empty store is written as {} and not as null, which Load would
  // reject.
  nlohmann::json doc = nlohmann::json::object();
  for (auto& [key, value] : values_) doc[key] = value;
  // Values are opaque strings; bytes that are not UTF-8 cannot be written as JSON text
  // and are replaced rather than losing the whole file.
  std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
  text += '\n';
  return text;
}

// Takes the generation that was written, which may be behind the current one: if generation 5 is
// on its way and a change makes it 6, success records 5 and the store still has unsaved changes.
void KeyValueStore::WriteDone(uint64_t generation, const std::optional<std::string>& error) {
  if (error) {
    failedGeneration_ = generation;
    ReportWriteFailure(*error);
    return;
  }
  savedGeneration_ = generation;
  // The largest value stands for "no failed generation".
  failedGeneration_ = UINT64_MAX;
  writeErrorReported_ = false;
}

void KeyValueStore::TakeFinishedWrite(bool wait) {
  if (!writer_) return;
  BackgroundWriter& w = *writer_;
  std::unique_lock lock(w.mutex);
  if (!w.busy) return;
  // The condition is tested before sleeping, so a write that finished earlier does not block here.
  if (wait) w.done.wait(lock, [&w] { return w.finished; });
  if (!w.finished) return;
  w.busy = false;
  w.finished = false;
  const uint64_t generation = w.generation;
  std::optional<std::string> error = std::move(w.error);
  lock.unlock();
  WriteDone(generation, error);
}

void KeyValueStore::FinishWrites() { TakeFinishedWrite(true); }

bool KeyValueStore::Save() {
  // Waiting first keeps an older background text from landing on top of the newer one written
  // here.
  TakeFinishedWrite(true);
  if (!loaded_ || generation_ == savedGeneration_) return true;
  std::optional<std::string> text = PrepareWrite();
  if (!text) return false;
  std::optional<std::string> error = AtomicFile::Write(file_, *text);
  WriteDone(generation_, error);
  return !error;
}

void KeyValueStore::SaveIfChanged() {
  TakeFinishedWrite(true);
  // After a failure at generation 7 this returns until a change makes it 8; a direct call to Save
  // tries again regardless.
  if (!HasUnsavedChanges() || generation_ == failedGeneration_) return;
  Save();
}

void KeyValueStore::SaveIfChangedInBackground() {
#ifdef __EMSCRIPTEN__
  (void)noWriterThread_;  // no threads here at all
  SaveIfChanged();
#else
  TakeFinishedWrite(false);
  // Read without the lock because only the calling thread ever sets or clears this flag; Run does
  // not touch it.
  if (writer_ && writer_->busy) return;  // the next frame-end save takes the changes
  if (!HasUnsavedChanges() || generation_ == failedGeneration_) return;
  if (!writer_ && !noWriterThread_) {
    try {
      writer_ = std::make_unique<BackgroundWriter>(file_);
    } catch (const std::system_error& e) {
      // Short of threads: the frame-end saves write at once, as they did before.
      noWriterThread_ = true;
      Log::Warning("Prefs: no thread to write '" + file_.string() + "' in the background (" + e.what() +
                   "); saves are written at the end of the frame instead.");
    }
  }
  if (!writer_) {
    Save();
    return;
  }
  // Made on the calling thread, since the map has no lock; setters may change it as soon as this
  // returns.
  std::optional<std::string> text = PrepareWrite();
  if (!text) return;
  BackgroundWriter& w = *writer_;
  {
    // The earlier job has been taken in by now, so Run is not using these fields. They change
    // together under the lock, so that it never sees a job with half its data.
    std::lock_guard lock(w.mutex);
    w.text = std::move(*text);
    w.generation = generation_;
    w.hasJob = true;
    w.busy = true;
  }
  w.wake.notify_one();
#endif
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  return it == values_.end() ? std::string(defaultValue) : it->second;
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it != values_.end()) {
    // Storing an equal value does not raise the generation, so it causes no write.
    if (it->second == value) return;
    it->second.assign(value);
  } else {
    values_.emplace(std::string(key), std::string(value));
  }
  Changed();
}

int32_t KeyValueStore::GetInt(std::string_view key, int32_t defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string& s = it->second;
  int32_t value = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text must be used up: "12abc" stops early, "" and "+5" do not parse, and
  // "3000000000" does not fit, so each gives the default.
  return ec == std::errc() && end == s.data() + s.size() ? value : defaultValue;
}

// Goes through SetString, so setting the same number again is not a change.
void KeyValueStore::SetInt(std::string_view key, int32_t value) { SetString(key, std::to_string(value)); }

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) {
  EnsureLoaded();
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string& s = it->second;
  float value = 0;
  return ParseFloat(s, value) ? value : defaultValue;
}

void KeyValueStore::SetFloat(std::string_view key, float value) {
  SetString(key, ShortestFloatText(value));
}

bool KeyValueStore::HasKey(std::string_view key) {
  EnsureLoaded();
  return values_.find(key) != values_.end();
}

void KeyValueStore::DeleteKey(std::string_view key) {
  EnsureLoaded();
  auto it = values_.find(key);
  // Deleting an absent key is not a change and causes no write.
  if (it == values_.end()) return;
  values_.erase(it);
  Changed();
}

void KeyValueStore::DeleteAll() {
  EnsureLoaded();
  if (values_.empty()) return;
  values_.clear();
  // Only memory is emptied here; the file keeps its old values until the next successful save.
  Changed();
}

std::vector<std::string> KeyValueStore::Keys() {
  EnsureLoaded();
  std::vector<std::string> out;
  out.reserve(values_.size());
  // Copies in the map's sorted order, so the caller may change the store while going through the
  // list.
  for (auto& [k, v] : values_) out.push_back(k);
  return out;
}

}  // namespace Engine
