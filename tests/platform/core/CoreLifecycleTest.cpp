/*
 * Checks the order and timing of component and system callbacks across frames, scene loads,
 * activation and destruction. Recorder components append a line to one shared log as each callback
 * runs; a test builds objects, steps the world, and compares the log, or a filtered view of it,
 * with the sequence it expects. Because the log is shared, it shows order between objects as well
 * as within one. Further tests cover idle updates, systems that join during a frame, and component
 * lookups through interfaces.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Runtime.h"
#include "platform/core/Templates.h"
#include "support/TestWorld.h"

using namespace Engine;

namespace {
// One list for all recorders, so entries from different objects keep their relative order. It
// outlives each test, which is why the fixture clears it in SetUp.
std::vector<std::string> g_log;

// Logs each callback as tag.Callback. The tag tells instances apart, and updates lets a test count
// calls without searching the log.
class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {}
  std::string tag_;
  int updates = 0;

 protected:
  void Awake() override { g_log.push_back(tag_ + ".Awake"); }
  void OnEnable() override { g_log.push_back(tag_ + ".OnEnable"); }
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void FixedUpdate() override { g_log.push_back(tag_ + ".FixedUpdate"); }
  void Update() override {
    ++updates;
    g_log.push_back(tag_ + ".Update");
  }
  void LateUpdate() override { g_log.push_back(tag_ + ".LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag_ + ".OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag_ + ".OnDestroy"); }
};

// Lower ranks run first. Recorder itself declares no rank, and the tests expect it to fall between
// this one and Late.
struct Early : Recorder {
  static constexpr int kExecutionOrder = -1000;
  Early() : Recorder("early") {}
};
struct Late : Recorder {
  static constexpr int kExecutionOrder = 50;
  Late() : Recorder("late") {}
};

// An Update that has nothing to do says so; another behaviour wakes it.
struct Sleeper : Recorder {
  // The flag is set in the constructor, so the component is already idle before Awake and its
  // first frame.
  explicit Sleeper(std::string tag = "sleeper") : Recorder(std::move(tag)) { SetUpdateIdle(true); }
  void Wake() { SetUpdateIdle(false); }
  void Sleep() { SetUpdateIdle(true); }
};
struct EarlySleeper : Sleeper {
  static constexpr int kExecutionOrder = -1000;
  EarlySleeper() : Sleeper("early") {}
};
struct Waker : Recorder {
  Waker() : Recorder("waker") {}
  // Raw pointers: the sleepers must still be alive when the waker's next Update runs. The list is
  // emptied there, so each filling wakes its entries once.
  std::vector<Sleeper*> wakes;

 protected:
  void Update() override {
    Recorder::Update();
    for (Sleeper* s : wakes) s->Wake();
    wakes.clear();
  }
};

class CoreLifecycle : public ::testing::Test {
 protected:
  void SetUp() override { g_log.clear(); }
  Testing::TestWorld world;
};

// Keeps the entries that end with suffix, in log order. Pass the leading dot: ".Update" matches
// "a.Update" but not "a.LateUpdate" or "a.FixedUpdate", whereas plain "Update" would match all
// three.
std::vector<std::string> Only(const std::string& suffix) {
  std::vector<std::string> out;
  for (auto& s : g_log)
    if (s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0) out.push_back(s);
  return out;
}
}  // namespace

TEST_F(CoreLifecycle, FrameOrderWithinOneFrame) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>("a");
  // On an active object AddComponent wakes the component at once, with no frame needed; Start
  // waits for the first frame.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
  g_log.clear();
  // 1/60 s frames with a 0.02 s physics step: the second frame holds the first fixed step.
  world.StepFrames(2);
  // The first frame reaches 0.0167 s, short of a step. The second reaches 0.0333 s and runs one
  // step before its Update. Start comes once, ahead of the first Update.
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST_F(CoreLifecycle, ScenesAwakeAndStartInExecutionRank) {
  // The objects are made in the reverse of their rank. An Awake run directly inside AddComponent
  // would log late first, so the expected order holds only if waking is put off until the whole
  // scene is built.
  world.Runtime().AddSceneToBuild("s", [] {
    GameObject::Create("x")->AddComponent<Late>();
    GameObject::Create("y")->AddComponent<Recorder>("mid");
    GameObject::Create("z")->AddComponent<Early>();
  });
  world.Runtime().LoadSceneNow(0);
  EXPECT_EQ(Only(".Awake"), (std::vector<std::string>{"early.Awake", "mid.Awake", "late.Awake"}));
  world.StepFrames(1);
  EXPECT_EQ(Only(".Start"), (std::vector<std::string>{"early.Start", "mid.Start", "late.Start"}));
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"early.Update", "mid.Update", "late.Update"}));
}

TEST_F(CoreLifecycle, DestroyIsDeferredAndNullsRefs) {
  auto* go = GameObject::Create("victim");
  auto* child = GameObject::Create("child", go->GetTransform());
  auto* rec = child->AddComponent<Recorder>("c");
  Ref<GameObject> ref(go);
  Ref<Recorder> recRef(rec);
  // This uses up the first frame, and with it Start, so the frame after Destroy is the second one
  // and contains a FixedUpdate.
  world.StepFrames(1);
  g_log.clear();
  Object::Destroy(go);
  EXPECT_TRUE(ref);  // still there until the end of the frame
  EXPECT_TRUE(go->IsDestroyPending());
  world.StepFrames(1);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(recRef);
  // Destroying the parent takes the child's component along. It still gets every pass of the
  // frame, then OnDisable before OnDestroy.
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.FixedUpdate", "c.Update", "c.LateUpdate", "c.OnDisable", "c.OnDestroy"}));
}

TEST_F(CoreLifecycle, DeactivationStopsCallbacksAndReactivationResumes) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  world.StepFrames(1);
  go->SetActive(false);
  int before = r->updates;
  world.StepFrames(3);
  EXPECT_EQ(r->updates, before);
  go->SetActive(true);
  world.StepFrames(1);
  EXPECT_EQ(r->updates, before + 1);
  // Start belongs to the component's lifetime, not to each activation: one Start against two
  // OnEnable calls.
  EXPECT_EQ(Only(".Start").size(), 1u);
  EXPECT_EQ(Only(".OnEnable").size(), 2u);
  EXPECT_EQ(Only(".OnDisable").size(), 1u);
}

TEST_F(CoreLifecycle, InactiveObjectAwakesOnFirstActivation) {
  auto* parent = GameObject::Create("p");
  parent->SetActive(false);
  auto* child = GameObject::Create("c", parent->GetTransform());
  // The child's own switch is on; the inactive parent alone holds back Awake, which then runs
  // inside the parent's SetActive(true).
  child->AddComponent<Recorder>("c");
  EXPECT_TRUE(g_log.empty());
  parent->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
}

// Whether an object is on follows every switch and every new parent, at any depth.
TEST_F(CoreLifecycle, ActiveInHierarchyFollowsSwitchesAndNewParents) {
  auto* off = GameObject::Create("off");
  off->SetActive(false);
  auto* on = GameObject::Create("on");
  auto* mid = GameObject::Create("mid", on->GetTransform());
  auto* leaf = GameObject::Create("leaf", mid->GetTransform());
  auto* r = leaf->AddComponent<Recorder>("leaf");
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  mid->GetTransform()->SetParent(off->GetTransform());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  EXPECT_FALSE(r->IsActiveAndEnabled());
  off->SetActive(true);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  // mid now hangs under off, so switching its former parent must not reach leaf. A state cached
  // from the old parent would fail here.
  on->SetActive(false);  // no longer above it
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  mid->GetTransform()->SetParent(on->GetTransform());
  EXPECT_FALSE(leaf->ActiveInHierarchy());
  mid->GetTransform()->SetParent(nullptr);
  EXPECT_TRUE(leaf->ActiveInHierarchy());
  // Enabled at creation, when off is switched on, and when mid becomes a root: three. Disabled by
  // the moves under off and under the inactive on: two. Switching on itself off adds nothing.
  EXPECT_EQ(Only(".OnEnable").size(), 3u);
  EXPECT_EQ(Only(".OnDisable").size(), 2u);
}

TEST_F(CoreLifecycle, ObjectsKeptAcrossSceneLoads) {
  auto& rt = world.Runtime();
  rt.AddSceneToBuild("first", [] {
    auto* keep = GameObject::Create("keeper");
    keep->AddComponent<Recorder>("keep");
    DontDestroyOnLoad(keep);
    GameObject::Create("temp")->AddComponent<Recorder>("temp");
  });
  rt.AddSceneToBuild("second", [] { GameObject::Create("fresh"); });
  rt.LoadSceneNow(0);
  // Index 0 + 1 selects "second". Unlike LoadSceneNow, this request is carried out by the step
  // that follows.
  rt.LoadScene(rt.ActiveScene().buildIndex + 1);
  world.StepFrames(1);
  EXPECT_EQ(rt.ActiveScene().name, "second");
  EXPECT_NE(rt.FindGameObject("keeper"), nullptr);
  EXPECT_EQ(rt.FindGameObject("temp"), nullptr);
  EXPECT_NE(rt.FindGameObject("fresh"), nullptr);
  // Only temp may be destroyed by the load; an entry for keep would mean that the kept object was
  // torn down too.
  EXPECT_EQ(Only(".OnDestroy"), (std::vector<std::string>{"temp.OnDestroy"}));
}

TEST_F(CoreLifecycle, FindObjectOfTypeSkipsInactiveUnlessAsked) {
  auto* a = GameObject::Create("a");
  auto* r = a->AddComponent<Recorder>("a");
  a->SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
  EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
}

TEST_F(CoreLifecycle, TemplatesBuildFreshCopiesThatAwakeWhole) {
  // Added before the Recorder it looks for, so its Awake finds the sibling only if waking waits
  // until the template function has built the whole object.
  struct NeedsSibling : Behaviour {
    bool sawSibling = false;
    void Awake() override { sawSibling = GetComponent<Recorder>() != nullptr; }
  };
  Templates::Register("Thing", [] {
    auto* go = GameObject::Create("Thing");
    go->AddComponent<NeedsSibling>();
    go->AddComponent<Recorder>("t");
    return go;
  });
  auto* parent = GameObject::Create("parent");
  parent->GetTransform()->SetPosition({5, 0, 0});
  GameObject* a = Resources::Instantiate("Thing", parent->GetTransform());
  GameObject* b = Resources::Instantiate("Thing");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(a->GetComponent<NeedsSibling>()->sawSibling);
  EXPECT_EQ(a->GetTransform()->Parent(), parent->GetTransform());
  // The instance has no offset of its own, so under a parent at x = 5 its world position is 5 as
  // well.
  EXPECT_FLOAT_EQ(a->GetTransform()->Position().x, 5.0f);
  EXPECT_EQ(Resources::Instantiate("Missing"), nullptr);
  // Registration goes through a static call rather than the world, so the test takes its entry out
  // itself.
  Templates::Unregister("Thing");
}

TEST_F(CoreLifecycle, EnableFlagDrivesCallbacks) {
  auto* go = GameObject::Create("a");
  auto* r = go->AddComponent<Recorder>("a");
  world.StepFrames(1);
  r->SetEnabled(false);
  // Repeating the same value is no change, so OnDisable is logged once.
  r->SetEnabled(false);
  int before = r->updates;
  world.StepFrames(2);
  EXPECT_EQ(r->updates, before);
  EXPECT_EQ(Only(".OnDisable").size(), 1u);
  r->SetEnabled(true);
  world.StepFrames(1);
  EXPECT_EQ(r->updates, before + 1);
}

namespace {
// Components that override only some of the frame callbacks, some through a class in
// between, one of them privately.
class UpdateOnly : public Behaviour {
 public:
  explicit UpdateOnly(std::string tag) : tag_(std::move(tag)) {}
  std::string tag_;

 protected:
  void Start() override { g_log.push_back(tag_ + ".Start"); }
  void Update() override { g_log.push_back(tag_ + ".Update"); }
};
// Declares no callback of its own, so working out which passes a class needs must also count
// overrides taken from a base.
struct InheritsUpdate : UpdateOnly {
  static constexpr int kExecutionOrder = -5;
  InheritsUpdate() : UpdateOnly("inherits") {}
};
// The override is private here, but a virtual call through the base class still reaches it.
class LateOnly : public Behaviour {
  void LateUpdate() override { g_log.push_back("lateOnly.LateUpdate"); }
};
class FixedOnly : public Behaviour {
 public:
  static constexpr int kExecutionOrder = 10;
  void FixedUpdate() override { g_log.push_back("fixedOnly.FixedUpdate"); }
};
// OnEnable and Start are not per-frame passes, so overriding them alone leaves TickPasses at 0,
// yet both must still be called.
class NoCallbacks : public Behaviour {
 protected:
  void OnEnable() override { g_log.push_back("none.OnEnable"); }
  void Start() override { g_log.push_back("none.Start"); }
};
}  // namespace

// Each pass calls the components whose class overrides its callback, in execution rank,
// with every other component's callbacks left out, also after one leaves and comes back.
TEST_F(CoreLifecycle, EachPassCallsTheComponentsThatOverrideItInRank) {
  auto* go = GameObject::Create("a");
  go->AddComponent<Recorder>("r");
  go->AddComponent<UpdateOnly>("plain");
  go->AddComponent<InheritsUpdate>();
  go->AddComponent<LateOnly>();
  go->AddComponent<FixedOnly>();
  auto* none = go->AddComponent<NoCallbacks>();
  EXPECT_EQ(none->TickPasses(), 0);
  g_log.clear();
  world.StepFrames(2);
  // inherits has rank -5 and leads although it was added third. Components of equal rank keep the
  // order they were added in, and fixedOnly, with rank 10, follows r.
  const std::vector<std::string> frames{"inherits.Start", "r.Start", "plain.Start", "none.Start",
                                        "inherits.Update", "r.Update", "plain.Update",
                                        "r.LateUpdate", "lateOnly.LateUpdate",
                                        "r.FixedUpdate", "fixedOnly.FixedUpdate",
                                        "inherits.Update", "r.Update", "plain.Update",
                                        "r.LateUpdate", "lateOnly.LateUpdate"};
  EXPECT_EQ(g_log, frames);

  // Switching off and on takes the components out of the passes and puts them back; they must
  // return to their ranked places, not to the end.
  go->SetActive(false);
  go->SetActive(true);
  g_log.clear();
  world.StepFrames(1);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"inherits.Update", "r.Update", "plain.Update"}));
  EXPECT_EQ(Only(".LateUpdate"), (std::vector<std::string>{"r.LateUpdate", "lateOnly.LateUpdate"}));
}

namespace {
struct LateJoiner : RuntimeSystem {
  int renders = 0;
  void OnRender() override { ++renders; }
};
// Asks for the system on every late stage, but only the first request makes it; later ones get the
// same instance, as its running count shows.
struct Spawner : RuntimeSystem {
  void OnLateFrame() override { Runtime::Current().System<LateJoiner>(); }
};
// Hooks a class takes from a base, or keeps private, are called all the same.
struct InheritedRenderer : LateJoiner {};
struct PrivateEnder : RuntimeSystem {
  int ends = 0;

 private:
  void OnFrameEnd() override { ++ends; }
};
}  // namespace

TEST_F(CoreLifecycle, SystemsTakePartInTheStagesTheirClassesOverride) {
  auto& inherited = world.Runtime().System<InheritedRenderer>();
  auto& ender = world.Runtime().System<PrivateEnder>();
  world.StepFrames(2);
  EXPECT_EQ(inherited.renders, 2);
  EXPECT_EQ(ender.ends, 2);
}

TEST_F(CoreLifecycle, SystemsMadeInsideAHookJoinAtTheNextStage) {
  world.Runtime().System<Spawner>();
  world.StepFrames(1);  // made during the late stage, drawn in the same frame's render stage
  ASSERT_NE(world.Runtime().FindSystem<LateJoiner>(), nullptr);
  EXPECT_EQ(world.Runtime().FindSystem<LateJoiner>()->renders, 1);
  // One render in the frame that made it plus two more gives 3, so the system joined once and was
  // not replaced.
  world.StepFrames(2);
  EXPECT_EQ(world.Runtime().FindSystem<LateJoiner>()->renders, 3);
}

namespace {
// Interfaces reached only by a cross cast, at a different place in each class.
struct IFirst {
  virtual ~IFirst() = default;
  virtual int First() const = 0;
};
struct ISecond {
  virtual ~ISecond() = default;
  virtual int Second() const = 0;
};
// Placed first in BothSides, it keeps the Behaviour part from sitting at the start of the object.
struct Padding {
  virtual ~Padding() = default;
  double pad[3] = {};
};
struct OneSide : Behaviour, IFirst {
  int First() const override { return 1; }
};
// Behaviour and the interfaces are separate bases here, so each pointer conversion needs its own
// address adjustment. An offset learned from OneSide would be wrong for this class.
struct BothSides : Padding, Behaviour, ISecond, IFirst {
  int First() const override { return 21; }
  int Second() const override { return 22; }
};
// Shares the bases of BothSides but is a class of its own at run time; the value 31 shows that its
// override is the one reached.
struct Derived : BothSides {
  int First() const override { return 31; }
};
}  // namespace

// Component lookups remember per class where a target type sits; every class keeps its own
// answer, whatever was asked before.
TEST_F(CoreLifecycle, ComponentLookupsFindInterfacesAtEveryClassesOwnPlace) {
  GameObject* go = GameObject::Create("multi");
  auto* one = go->AddComponent<OneSide>();
  auto* both = go->AddComponent<BothSides>();
  auto* derived = go->AddComponent<Derived>();
  for (int round = 0; round < 2; ++round) {  // the first round fills the tables, the second reads them
    std::vector<IFirst*> firsts = go->GetComponents<IFirst>();
    ASSERT_EQ(firsts.size(), 3u);
    // static_cast works out the right address at compile time, which gives the lookup's remembered
    // offset something independent to be compared with.
    EXPECT_EQ(firsts[0], static_cast<IFirst*>(one));
    EXPECT_EQ(firsts[1], static_cast<IFirst*>(both));
    EXPECT_EQ(firsts[2], static_cast<IFirst*>(derived));
    EXPECT_EQ(firsts[0]->First() + firsts[1]->First() + firsts[2]->First(), 1 + 21 + 31);
    // OneSide has no ISecond, so a miss must be remembered as a miss for that class and leave two
    // results.
    std::vector<ISecond*> seconds = go->GetComponents<ISecond>();
    ASSERT_EQ(seconds.size(), 2u);
    EXPECT_EQ(seconds[0], static_cast<ISecond*>(both));
    EXPECT_EQ(seconds[1]->Second(), 22);
    EXPECT_EQ(go->GetComponent<BothSides>(), both);  // a Derived is one too, but comes later
    EXPECT_EQ(go->GetComponent<Derived>(), derived);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(go->GetComponent<Transform>(), go->GetTransform());
  }
}

// Idle behaviours are left out of the Update pass; one woken during the pass is called
// in it if its turn is still to come, and from then on in its place in the order.
TEST_F(CoreLifecycle, IdleUpdatesAreLeftOutAndWokenOnesKeepTheirPlace) {
  auto* early = GameObject::Create("e")->AddComponent<EarlySleeper>();
  auto* waker = GameObject::Create("w")->AddComponent<Waker>();
  auto* late = GameObject::Create("l")->AddComponent<Sleeper>("late");
  GameObject::Create("o")->AddComponent<Recorder>("other");
  world.StepFrames(1);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"waker.Update", "other.Update"}));
  // The list names late before early, but wake order does not matter: rank and creation order
  // decide who runs when. early's turn has already passed, so it waits for the next frame.
  waker->wakes = {late, early};
  g_log.clear();
  world.StepFrames(1);  // the waker's turn comes after the early one's and before the late one's
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"waker.Update", "late.Update", "other.Update"}));
  g_log.clear();
  world.StepFrames(1);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"early.Update", "waker.Update", "late.Update", "other.Update"}));
  // Asleep again; the late one also switched off while asleep and woken while off.
  early->Sleep();
  late->Sleep();
  late->SetEnabled(false);
  // Waking a disabled component only clears its idle flag; it must stay out of the pass until it
  // is enabled again.
  late->Wake();
  g_log.clear();
  world.StepFrames(1);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"waker.Update", "other.Update"}));
  late->SetEnabled(true);
  // Flipping the flag several times between frames must leave a single entry in the pass, not two
  // calls to Update.
  early->Wake();
  early->Sleep();
  early->Wake();
  g_log.clear();
  world.StepFrames(1);
  EXPECT_EQ(Only(".Update"), (std::vector<std::string>{"early.Update", "waker.Update", "late.Update", "other.Update"}));
  // Still called in the other passes while idle.
  late->Sleep();
  g_log.clear();
  world.StepFrames(2);
  // Four behaviours over two frames give 8 late calls. With late asleep, early, waker and other
  // give 3 * 2 = 6 updates.
  EXPECT_EQ(Only(".LateUpdate").size(), 8u);
  EXPECT_EQ(Only(".Update").size(), 6u);
}
