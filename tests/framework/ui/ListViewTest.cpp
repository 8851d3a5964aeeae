/*
 * Exercises a selectable list and the tab view that uses such a list as its header. A fixture
 * builds the list with its items the way a screen would be built and counts the selection events.
 * Tests then tap the item buttons or set the index, and compare the selected index, the selected
 * item, the painted marks and the event count. In the tab view test a tap goes from the header
 * item through the list to the pages, and an index set on the tab view goes back to the list.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/ui/ListView.h"
#include "framework/ui/TabView.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/TestWorld.h"

using Korvo::UI::IListView;
using Korvo::UI::ListView;
using Korvo::UI::ListViewItem;
using Korvo::UI::TabView;
using Korvo::UI::TabViewContent;
using Korvo::UI::TabViewItem;

namespace {

// Neither colour is white, so a coloured label cannot be mistaken for an item without a label,
// which reads white.
const Engine::Color kSelected{1, 0.8f, 0, 1};
const Engine::Color kDefault{0.5f, 0.5f, 0.5f, 1};

// Makes a button with an item on it, an optional label and a frame image. The frame is the
// selection mark: its enabled state is what Painted reads.
ListViewItem* MakeItem(Engine::Transform* parent, int n, bool withText = true) {
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Item" + std::to_string(n), parent);
  go->AddComponent<Engine::UI::Button>();
  auto* item = go->AddComponent<ListViewItem>();
  if (withText) {
    Engine::GameObject* label = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Label", go->GetTransform());
    item->SetTextField(label->AddComponent<Engine::UI::Text>());
  }
  Engine::GameObject* frame = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Frame", go->GetTransform());
  item->SetSelectedImage(frame->AddComponent<Engine::UI::Image>());
  return item;
}

// A list of `count` items set up as its editor list, created the way a built screen is.
struct ListFixture {
  explicit ListFixture(int count, bool multi = false) {
    Engine::Runtime& rt = Engine::Runtime::Current();
    // The colours, the mode and the items have to be set before construction ends, so that the
    // list finds them when it comes to life.
    rt.BeginConstruction();
    Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("List");
    list = go->AddComponent<ListView>();
    // The last item gets no label, so each list also covers that case. With a count of one, the
    // only item has none.
    for (int i = 0; i < count; ++i) items.push_back(MakeItem(go->GetTransform(), i, i != count - 1));
    list->SetColors(kSelected, kDefault);
    list->SetMultiSelect(multi);
    list->SetInitialItems(items);
    rt.EndConstruction();
    // Subscribed after construction, so an event raised while building would not be counted. The
    // handler keeps the fixture's address, so the fixture must stay where it was made.
    list->SelectedIndexChanged.Add([this](IListView*) { ++raised; });
  }
  // Goes through the button rather than the list, which also tests that the list is connected to
  // its items.
  void Click(int i) { items[static_cast<size_t>(i)]->Button()->Press(); }
  bool Painted(int i) const { return items[static_cast<size_t>(i)]->Image()->Enabled(); }

  ListView* list = nullptr;
  std::vector<ListViewItem*> items;
  int raised = 0;
};

TEST(ListView, StartsUnselectedAndPaintedAsSuch) {
  Testing::TestWorld world;
  ListFixture f(3);
  EXPECT_EQ(f.list->SelectedIndex(), -1);
  EXPECT_EQ(f.list->SelectedItem(), nullptr);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(f.Painted(i));
  EXPECT_EQ(f.items[0]->Color(), kDefault);
  EXPECT_EQ(f.items[2]->Color(), Engine::Color::White()) << "an item without a label reads white";
  EXPECT_EQ(f.items[2]->Text(), "");
}

TEST(ListView, SingleSelectionRules) {
  Testing::TestWorld world;
  ListFixture f(3);
  f.Click(1);
  EXPECT_EQ(f.list->SelectedIndex(), 1);
  EXPECT_EQ(f.list->SelectedItem(), f.items[1]);
  EXPECT_TRUE(f.Painted(1));
  EXPECT_EQ(f.items[1]->Color(), kSelected);
  EXPECT_EQ(f.raised, 1);

  f.Click(1);                      // the selected item again
  f.list->SetSelectedIndex(1);     // the same index
  f.list->SetSelectedIndex(3);     // past the end
  // None of the three calls raises an event. An index past the end is ignored, while one below -1
  // throws, as the next block shows.
  EXPECT_EQ(f.raised, 1);
  // Caught by hand because the exact message is checked too, not just the exception type. The
  // selection must survive the failure.
  try {
    f.list->SetSelectedIndex(-2);
    ADD_FAILURE() << "-2 must fail";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "InvalidArgument=Value of '-2' is not valid for 'SelectedIndex'");
  }
  EXPECT_EQ(f.list->SelectedIndex(), 1);

  f.items[0]->SetEnabled(false);
  f.Click(0);
  EXPECT_EQ(f.list->SelectedIndex(), 1) << "a disabled item ignores taps";

  // In single selection a new choice takes the mark off the old item and counts as one event, not
  // two.
  f.Click(2);
  EXPECT_FALSE(f.Painted(1));
  EXPECT_TRUE(f.Painted(2));
  EXPECT_EQ(f.raised, 2);

  f.list->SetSelectedIndex(-1);  // a quiet clear
  EXPECT_EQ(f.list->SelectedIndex(), -1);
  EXPECT_EQ(f.list->SelectedItem(), nullptr);
  EXPECT_FALSE(f.Painted(2));
  EXPECT_EQ(f.raised, 2);

  // An index that would otherwise be valid is ignored when the list is not selectable, with no
  // mark and no event.
  f.list->SetSelectable(false);
  f.list->SetSelectedIndex(0);
  EXPECT_EQ(f.list->SelectedIndex(), -1);
  EXPECT_FALSE(f.Painted(0));
  EXPECT_EQ(f.raised, 2);
}

TEST(ListView, MultipleSelectionTogglesAndKeepsTheLowest) {
  Testing::TestWorld world;
  ListFixture f(4, true);
  f.Click(3);
  f.Click(1);
  // The indices come back in ascending order, not in the order of the taps. SelectedIndex is the
  // lowest of them, so it is 1 although 3 was chosen first.
  EXPECT_EQ(f.list->SelectedIndices(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(f.list->SelectedIndex(), 1);
  EXPECT_EQ(f.list->SelectedItem(), f.items[1]);
  EXPECT_TRUE(f.Painted(1));
  EXPECT_TRUE(f.Painted(3));

  // A second tap takes the item out again, and the lowest remaining index takes over.
  f.Click(1);
  EXPECT_EQ(f.list->SelectedIndices(), (std::vector<int32_t>{3}));
  EXPECT_EQ(f.list->SelectedIndex(), 3);
  EXPECT_FALSE(f.Painted(1));
  EXPECT_TRUE(f.Painted(3));

  f.list->SetSelectedIndex(-1);
  EXPECT_TRUE(f.list->SelectedIndices().empty());
  EXPECT_EQ(f.list->SelectedIndex(), -1);
  // With several selections allowed, a cleared list still returns an item here. Code that wants to
  // know whether anything is selected must look at SelectedIndex or SelectedIndices.
  EXPECT_EQ(f.list->SelectedItem(), f.items[3]) << "the last item stays as it was";
  EXPECT_FALSE(f.Painted(3));
  // Three taps and the clear make four events. In single selection the same clear raises none.
  EXPECT_EQ(f.raised, 4);
}

TEST(ListView, AddRemoveAndClear) {
  Testing::TestWorld world;
  ListFixture f(2);
  ListViewItem* added = MakeItem(f.list->GetTransform(), 9);
  f.list->Add(added);
  EXPECT_EQ(added->Color(), kDefault);
  added->Button()->Press();
  EXPECT_EQ(f.list->SelectedIndex(), 2) << "an added item is clickable";

  // Indices outside the list are ignored, unlike an index below -1 in SetSelectedIndex.
  f.list->Remove(7);
  f.list->Remove(-3);
  EXPECT_EQ(f.list->Count(), 3);
  f.list->Remove(f.items[0]);
  EXPECT_EQ(f.list->Count(), 2);
  // The index still says 2 although just two items are left, so it now points past the end. A
  // caller that removes items has to set the selection anew.
  EXPECT_EQ(f.list->SelectedIndex(), 2) << "removing leaves the selection alone";

  f.list->Clear();
  EXPECT_EQ(f.list->Count(), 0);
  EXPECT_EQ(f.list->SelectedIndex(), -1);
  EXPECT_EQ(f.list->SelectedItem(), nullptr);
  // The search includes inactive objects and runs without a frame in between. It does not find the
  // item removed earlier either, so the pointers in f.items must not be used from here on.
  EXPECT_EQ(Engine::FindObjectOfType<ListViewItem>(true), nullptr) << "items are destroyed at once";
}

// Keeps a record of the activation calls it gets. The base is called first, so the page still
// behaves as a normal one.
class Page : public TabViewContent {
 public:
  std::vector<bool> seen;
  void OnActivated(bool activated) override {
    TabViewContent::OnActivated(activated);
    seen.push_back(activated);
  }
};

TEST(TabView, HeaderTapsSwitchPagesAndMinusOneHidesAll) {
  Testing::TestWorld world;
  ListFixture header(1);
  Engine::GameObject* go = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Tabs");
  auto* tabs = go->AddComponent<TabView>();
  Engine::GameObject* contents = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Contents", go->GetTransform());
  tabs->SetHeader(header.list);
  tabs->SetContents(contents->GetTransform());
  std::vector<Page*> pages;
  // Pages are made without a parent and at double scale, to show that the tab view moves them
  // under its contents and resets the scale. The third page is never handed over.
  for (int i = 0; i < 3; ++i) {
    Engine::GameObject* p = Engine::GameObject::CreateWith<Engine::UI::RectTransform>("Page" + std::to_string(i));
    p->GetTransform()->SetLocalScale({2, 2, 2});
    pages.push_back(p->AddComponent<Page>());
  }
  // One tab is given as an initial item and one through Add, both before the first frame, so both
  // ways of filling the view are covered.
  tabs->SetInitialItems({TabViewItem(header.items[0], pages[0])});
  ListViewItem* second = MakeItem(header.list->GetTransform(), 1);
  tabs->Add(TabViewItem(second, pages[1]));
  std::vector<int32_t> events;
  tabs->SelectedIndexChanged.Add([&](int32_t i) { events.push_back(i); });
  world.StepFrames(1);  // starts: every page hidden

  EXPECT_EQ(pages[1]->GetTransform()->Parent(), contents->GetTransform());
  EXPECT_EQ(pages[1]->GetTransform()->LocalScale(), Engine::Vector3(1, 1, 1));
  EXPECT_FALSE(pages[0]->IsActive());
  EXPECT_FALSE(pages[1]->IsActive());

  // The first header was in the list from the start and is not entered twice; the second came in
  // through the tab view's Add.
  EXPECT_EQ(header.list->Count(), 2) << "the header joins the header list";
  second->Button()->Press();
  EXPECT_EQ(tabs->SelectedIndex(), 1);
  EXPECT_TRUE(pages[1]->IsActive());
  EXPECT_FALSE(pages[0]->IsActive());
  // The tap changes the list and the tab view, which keep each other in step. A loop between them
  // would show up here as a second event.
  EXPECT_EQ(events, (std::vector<int32_t>{1})) << "one event per switch";

  tabs->SetSelectedIndex(1);
  EXPECT_EQ(events.size(), 1u);

  tabs->SetSelectedIndex(0);
  EXPECT_TRUE(pages[0]->IsActive());
  EXPECT_FALSE(pages[1]->IsActive());
  EXPECT_EQ(header.list->SelectedIndex(), 0);

  tabs->SetSelectedIndex(-1);
  EXPECT_FALSE(pages[0]->IsActive());
  EXPECT_EQ(tabs->SelectedItem(), nullptr);
  // Clearing raises an event with -1 here, whereas a list with single selection clears silently.
  // Setting the same index again added nothing.
  EXPECT_EQ(events, (std::vector<int32_t>{1, 0, -1}));
  EXPECT_EQ(pages[0]->seen.back(), false);
}

}  // namespace
