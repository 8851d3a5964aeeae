/*
 * Runs coroutines as cooperative routines on the frame loop. Launch lists a routine in routines_
 * and runs its first step at once; later the three passes resume it when the wait in its promise
 * is due. Finish destroys the frame, reports an exception and continues a waiting parent. Routines
 * can start or stop others mid-pass, so ended entries are only marked done until Compact erases
 * them, which happens when passDepth_ is zero.
 */
#include "platform/routine/RoutineScheduler.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>

#include "platform/time/Time.h"

namespace Engine {

namespace {
using Kind = WaitSpec::Kind;

// Clocks a wait is measured on, read when the wait begins and when it is tested.
double ClockFor(Kind k) { return k == Kind::RealSeconds ? Time::RealtimeSinceStartup() : Time::GameTime(); }
}  // namespace

// Frames are destroyed directly, not through Finish, so shutdown neither resumes a waiting parent
// nor reports an error.
RoutineScheduler::~RoutineScheduler() {
  for (auto& s : routines_)
    if (s->handle) {
      s->handle.destroy();
      s->handle = {};
    }
}

void RoutineScheduler::Report(const std::string& message) const {
  if (report_) report_(message);
  else std::fprintf(stderr, "%s\n", message.c_str());
}

// The promise gets its state pointer before the first step, because awaiting a child Routine reads
// it. That step can run to the end, so the returned state may already be done.
std::shared_ptr<RoutineState> RoutineScheduler::Launch(RoutineHost* host, Routine::Handle h) {
  auto s = std::make_shared<RoutineState>();
  s->handle = h;
  if (host) s->host = host->LifeToken();
  s->hostKey = host;
  h.promise().state = s.get();
  routines_.push_back(s);
  Resume(s);
  return s;
}

RoutineHandle RoutineScheduler::Start(RoutineHost* host, Routine routine) {
  if (!routine.Valid()) return {};
  const std::string refusal = host ? host->RoutineStartRefusal() : "the host is destroyed.";
  if (!refusal.empty()) {
    Report("Coroutine couldn't be started because " + refusal);
    return {};
  }
  auto s = Launch(host, routine.Release());
  return RoutineHandle(s);
}

// The parent link is set only after the child's first step. If the child ends in that step, Finish
// finds no parent to resume, and the false returned here lets the parent's co_await go on without
// suspending.
bool RoutineScheduler::StartChild(RoutineState& parent, Routine::Handle child) {
  auto token = parent.host.lock();
  auto s = Launch(token ? *token : nullptr, child);
  if (s->done) return false;
  // The parent waits until the child ends.
  for (auto& p : routines_)
    if (p.get() == &parent) s->parent = p;
  return true;
}

void RoutineScheduler::Begin(RoutineState& s) {
  // A wait starts its clock when the routine suspends on it.
  WaitSpec& w = s.handle.promise().wait;
  // At game time 10.0 a wait of 2.5 seconds gets until = 12.5, and is due once its clock reads
  // 12.5 or more.
  if (w.kind == Kind::Seconds || w.kind == Kind::RealSeconds) w.until = ClockFor(w.kind) + w.seconds;
  s.suspendedFrame = Time::FrameCount();
}

void RoutineScheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done || !s->handle) return;
  auto& promise = s->handle.promise();
  promise.wait = WaitSpec{};
  // While this is set the passes skip the routine and Stop only leaves a request, since destroying
  // a coroutine that is not suspended is undefined.
  s->running = true;
  s->handle.resume();
  s->running = false;
  if (s->handle.done() || s->stopRequested) {
    Finish(s);
    return;
  }
  Begin(*s);
}

void RoutineScheduler::Finish(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  // Set before the frame is destroyed, so a destructor in it that stops this routine returns
  // early.
  s->done = true;
  // The exception lives in the promise, which goes with the frame, so it is taken out first.
  std::exception_ptr error = s->handle ? s->handle.promise().error : nullptr;
  if (s->handle) {
    s->handle.destroy();
    s->handle = {};
  }
  if (error) {
    try {
      std::rethrow_exception(error);
    } catch (const std::exception& e) {
      Report(std::string("Routine failed: ") + e.what());
    } catch (...) {
      Report("Routine failed with an unknown exception");
    }
  }
  // A parent waiting on this routine goes on at once, like a nested call returning.
  if (auto parent = s->parent.lock()) {
    if (!parent->done && !parent->stopRequested && parent->handle &&
        parent->handle.promise().wait.kind == Kind::Routine && !parent->running)
      Resume(parent);
  }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
  auto s = handle.State().lock();
  if (!s || s->done) return;
  if (s->running) {
    s->stopRequested = true;  // finished when its current step returns
    return;
  }
  Finish(s);
}

// Matches by address, which still works once the host's token has expired. Finish may resume a
// parent that starts more routines, so the loop goes by index over a list that can grow.
void RoutineScheduler::StopAll(const RoutineHost* host) {
  for (size_t i = 0; i < routines_.size(); ++i) {
    auto s = routines_[i];
    if (s->hostKey != host || s->done) continue;
    if (s->running) s->stopRequested = true;
    else Finish(s);
  }
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (auto& s : routines_) n += !s->done;
  return n;
}

void RoutineScheduler::ResumeFixed() {
  ++passDepth_;
  // Routines launched during the pass are left for the next one: with three listed, a fourth gets
  // index 3 and is not visited.
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    // The list only grows during a pass, so the entry stays put; it is copied (held)
    // only for a routine that runs or ends here.
    const RoutineState& st = *routines_[i];
    if (st.done || !st.handle || st.running) continue;
    if (!HostAlive(st)) {
      Finish(std::shared_ptr<RoutineState>(routines_[i]));
      continue;
    }
    if (st.handle.promise().wait.kind == Kind::FixedUpdate) Resume(std::shared_ptr<RoutineState>(routines_[i]));
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeAfterUpdate() {
  ++passDepth_;
  uint64_t frame = Time::FrameCount();
  size_t n = routines_.size();
  for (size_t i = 0; i < n && i < routines_.size(); ++i) {
    RoutineState& st = *routines_[i];  // as in ResumeFixed
    if (st.done || !st.handle || st.running) continue;
    if (!HostAlive(st)) {
      Finish(std::shared_ptr<RoutineState>(routines_[i]));
      continue;
    }
    // A routine suspended in frame 7 is passed over while the count is 7 and tested from frame 8
    // on.
    if (st.suspendedFrame >= frame) continue;
    WaitSpec& w = st.handle.promise().wait;
    bool due = false;
    switch (w.kind) {
      case Kind::None:
      case Kind::NextFrame: due = true; break;
      case Kind::Seconds:
      case Kind::RealSeconds: due = ClockFor(w.kind) >= w.until; break;
      case Kind::Until: due = !w.predicate || w.predicate(); break;
      default: break;
    }
    if (due) Resume(std::shared_ptr<RoutineState>(routines_[i]));
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  ++passDepth_;
  // Only routines that were already waiting when the pass began.
  std::vector<std::shared_ptr<RoutineState>> due;
  for (auto& s : routines_)
    if (!s->done && s->handle && !s->running && s->handle.promise().wait.kind == Kind::EndOfFrame) due.push_back(s);
  for (auto& s : due) {
    // An earlier routine in this list may have stopped this one.
    if (s->done) continue;
    if (!HostAlive(*s)) {
      Finish(s);
      continue;
    }
    Resume(s);
  }
  --passDepth_;
  if (passDepth_ == 0) Compact();
}

// --- Routine / handle / waits ---

bool Routine::await_suspend(Handle parent) {
  RoutineState* ps = parent.promise().state;
  RoutineScheduler* sched = RoutineScheduler::Current();
  Handle child = Release();
  if (!ps || !sched || !child) {
    if (child) child.destroy();
    return false;
  }
  // No pass resumes this kind; the parent goes on from Finish when the child ends.
  parent.promise().wait.kind = WaitSpec::Kind::Routine;
  return sched->StartChild(*ps, child);
}

// An erased state counts as ended, so a handle can still be asked after Compact.
bool RoutineHandle::IsRunning() const {
  auto s = state_.lock();
  return s && !s->done;
}

// Unlike awaiting a Routine, this polls: the waiter goes on in an after-update pass of a later
// frame, once the target has ended.
void RoutineHandle::await_suspend(Routine::Handle h) const {
  WaitSpec w;
  RoutineHandle self = *this;
  w.kind = WaitSpec::Kind::Until;
  w.predicate = [self] { return !self.IsRunning(); };
  h.promise().wait = std::move(w);
}

namespace Wait {
namespace {
Awaiter Of(Kind k, double seconds = 0) {
  WaitSpec w;
  w.kind = k;
  w.seconds = seconds;
  return {std::move(w)};
}
}  // namespace
Awaiter NextFrame() { return Of(Kind::NextFrame); }
Awaiter EndOfFrame() { return Of(Kind::EndOfFrame); }
Awaiter FixedUpdate() { return Of(Kind::FixedUpdate); }
Awaiter Seconds(float seconds) { return Of(Kind::Seconds, seconds); }
Awaiter RealSeconds(float seconds) { return Of(Kind::RealSeconds, seconds); }
Awaiter Until(std::function<bool()> predicate) {
  WaitSpec w;
  w.kind = Kind::Until;
  w.predicate = std::move(predicate);
  return {std::move(w)};
}
Awaiter While(std::function<bool()> predicate) {
  return Until([p = std::move(predicate)] { return !p(); });
}
}  // namespace Wait

}  // namespace Engine
