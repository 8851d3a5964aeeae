#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// The player's key-value store of strings, backed by one JSON file: an object of
// key → string. The file is read on first use and replaced atomically on Save, so a
// crash leaves either the old or the new file. A file that cannot be used is never
// deleted: it is moved (or copied) aside as "<file>.corrupt-<UTC time>" and reported.
// Write failures keep every value in memory and are reported once until a save works.
// The frame-end save may write on a background thread; everything else is called from
// one thread (the game's).
class KeyValueStore {
 public:
  static constexpr const char* kFileName = "prefs.json";

  explicit KeyValueStore(std::filesystem::path file);
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  std::string GetString(std::string_view key, std::string_view defaultValue = {});
  void SetString(std::string_view key, std::string_view value);
  // Whole decimal numbers; a stored text that is not one gives the default.
  int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  void SetInt(std::string_view key, int32_t value);
  // Stored in the shortest form that reads back to the same float.
  float GetFloat(std::string_view key, float defaultValue = 0.0f);
  void SetFloat(std::string_view key, float value);

  bool HasKey(std::string_view key);
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::vector<std::string> Keys();

  // Writes the values to the file if anything changed since the last successful write.
  // True when the file now holds the values in memory. Waits for a background write.
  bool Save();
  // Like Save, but after a failed write it waits for a new change instead of retrying
  // every frame.
  void SaveIfChanged();
  // The frame-end save: like SaveIfChanged, but the file is written on a background
  // thread, so that a slow disk (a synced write can take milliseconds) never holds up a
  // frame. The values are copied first; later changes go into the next write. The
  // outcome (and a failure's report) is taken in by the next call to a save function.
  // While one write is on its way no other starts. Where there are no threads (the web
  // build) it writes at once.
  void SaveIfChangedInBackground();
  // Waits for the background write on its way, if any, and takes in its outcome.
  void FinishWrites();
  bool HasUnsavedChanges() const { return loaded_ && generation_ != savedGeneration_; }

  // From now on nothing is written (another game owns the folder); values still change
  // in memory, and the first save that is skipped reports `reason` once.
  void RefuseWrites(std::string reason) { refusedBecause_ = std::move(reason); }
  bool WritesRefused() const { return !refusedBecause_.empty(); }

  const std::filesystem::path& FilePath() const { return file_; }
  bool Loaded() const { return loaded_; }

 private:
  void EnsureLoaded();
  void Load();
  void Changed() { ++generation_; }
  // Moves (or copies) the file aside under a fresh "corrupt" name; the new path or empty.
  std::filesystem::path KeepAside(bool copy, std::string& error);
  bool PreservePending();
  void ReportWriteFailure(const std::string& what);
  // What a save writes, or nothing when it must not write (the reason is reported).
  std::optional<std::string> PrepareWrite();
  void WriteDone(uint64_t generation, const std::optional<std::string>& error);
  void TakeFinishedWrite(bool wait);

  struct BackgroundWriter;
  std::unique_ptr<BackgroundWriter> writer_;
  bool noWriterThread_ = false;  // the writer thread could not be started

  std::filesystem::path file_;
  std::map<std::string, std::string, std::less<>> values_;
  bool loaded_ = false;
  uint64_t generation_ = 0;
  uint64_t savedGeneration_ = 0;
  uint64_t failedGeneration_ = UINT64_MAX;
  bool writeErrorReported_ = false;
  // The file on disk holds something we dropped; it must be kept aside before a save
  // may replace it.
  bool preserveBeforeSave_ = false;
  bool moveAside_ = false;
  std::string refusedBecause_;
};

}  // namespace Engine
