#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Engine {

namespace RenderResources {
// Every image and mesh gets a process-unique id, and every change a process-unique
// version, so that a GPU cache keyed by (id, version) can never mistake a new picture
// for an old one that happened to live at the same address.
inline uint64_t NextSerial() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Ids of released CPU resources, drained by the GPU device to free what it uploaded.
// Nothing is kept while no device listens (a headless run would only pile them up).
class ReleaseList {
 public:
  void Push(uint64_t id) {
    if (listeners_.load(std::memory_order_relaxed) == 0) return;
    std::lock_guard<std::mutex> lock(mutex_);
    ids_.push_back(id);
  }
  void AddListener() { listeners_.fetch_add(1); }
  void RemoveListener() {
    if (listeners_.fetch_sub(1) == 1) {
      std::lock_guard<std::mutex> lock(mutex_);
      ids_.clear();
    }
  }
  size_t Pending() {
    std::lock_guard<std::mutex> lock(mutex_);
    return ids_.size();
  }
  // Moves the released ids into `out` (appending).
  void Drain(std::vector<uint64_t>& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    out.insert(out.end(), ids_.begin(), ids_.end());
    ids_.clear();
  }

 private:
  std::mutex mutex_;
  std::vector<uint64_t> ids_;
  std::atomic<int> listeners_{0};
};
// Whether the GPU device may drop the CPU copy of a finished picture (Image::MarkFinished)
// once it has uploaded it. Off unless the program says so: the game never reads such
// pictures back and has one device for its whole run, while tools and tests read them
// and make a new device (which needs the pixels again) for every test.
inline std::atomic<bool>& DropFinishedPixelsAfterUpload() {
  static std::atomic<bool> drop{false};
  return drop;
}

// Never destroyed: images held by other statics are released during exit, after any
// ordinary static list would be gone.
inline ReleaseList& ReleasedImages() {
  static ReleaseList* list = new ReleaseList;
  return *list;
}
}  // namespace RenderResources

}  // namespace Engine
