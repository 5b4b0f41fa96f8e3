// Engine core: lifecycle, creation from templates, destroy, lookups, messages, handles.
#include <gtest/gtest.h>

#include "core_support.h"

namespace rl::coretest {
namespace {

using CoreLifecycle = CoreTest;
using CoreDestroy = CoreTest;
using CoreLookup = CoreTest;
using CoreMessage = CoreTest;

// ------------------------------------------------------------------------------------ lifecycle

TEST_F(CoreLifecycle, SceneLoadThenFramesThenDestroy) {
  GameObject* root = nullptr;
  // The builder runs inside load(), so root is set only once load() has returned.
  scenes["One"] = [&](CoreTest& t) {
    auto r = node("Root", {"a", "b"});
    addChild(*r, node("Kid", {"c"}));
    root = t.stage(std::move(r));
  };
  load("One");
  // Each component gets awake and enable together before the next one is touched, and an object's
  // own components come before those of its children.
  EXPECT_EQ(takeJournal(), "a:awake a:enable b:awake b:enable c:awake c:enable");
  frames(1);
  // Every start of the frame runs before its first update.
  EXPECT_EQ(takeJournal(), "a:start b:start c:start a:update b:update c:update");
  frames(1);
  EXPECT_EQ(takeJournal(), "a:update b:update c:update");

  // References are taken while the objects live, because root itself dangles after the frame that
  // destroys it.
  Ref<GameObject> ref(root), kid(root->child(0));
  Ref<Probe> c(probe(root->child(0), "c"));
  e.destroy(root);
  EXPECT_TRUE(root->destroyed());
  EXPECT_TRUE(ref.alive()) << "destroy waits for the end of the frame";
  EXPECT_EQ(takeJournal(), "");
  frames(1);
  // The destroyed tree still gets its updates in this frame. At the end the whole subtree is
  // disabled before the first destroy, so an onDestroy here finds its relatives already disabled
  // but still present.
  EXPECT_EQ(takeJournal(),
            "a:update b:update c:update a:disable b:disable c:disable a:destroy b:destroy c:destroy");
  EXPECT_FALSE(ref);
  EXPECT_FALSE(kid);
  EXPECT_FALSE(c);
  EXPECT_TRUE(e.roots(Realm::Scene).empty());
}

TEST_F(CoreLifecycle, InactiveObjectComesAliveAtFirstActivation) {
  GameObject* sleeper = nullptr;
  scenes["One"] = [&](CoreTest& t) {
    auto r = node("Root");
    auto s = node("Sleeper", {"s"});
    // Switched off before it is staged, so loading the scene neither wakes nor enables it.
    s->setActive(false);
    sleeper = addChild(*r, std::move(s));
    t.stage(std::move(r));
  };
  load("One");
  frames(2);
  EXPECT_EQ(takeJournal(), "");
  EXPECT_FALSE(sleeper->activeInHierarchy());

  sleeper->setActive(true);
  // Awake and enable run inside setActive itself; start waits for the next frame.
  EXPECT_EQ(takeJournal(), "s:awake s:enable");
  frames(1);
  EXPECT_EQ(takeJournal(), "s:start s:update");

  sleeper->setActive(false);
  EXPECT_EQ(takeJournal(), "s:disable");
  frames(3);
  EXPECT_EQ(takeJournal(), "");

  // Created and started once only.
  sleeper->setActive(true);
  frames(1);
  // A second activation brings neither awake nor start again.
  EXPECT_EQ(takeJournal(), "s:enable s:update");

  // A parent going inactive takes the child out of the scene, and back.
  sleeper->parent()->setActive(false);
  // activeSelf is the object's own switch and keeps its value, while activeInHierarchy also
  // depends on the parents. The frame run while the parent is off adds no update to the journal.
  EXPECT_FALSE(sleeper->activeInHierarchy());
  EXPECT_TRUE(sleeper->activeSelf());
  frames(1);
  sleeper->parent()->setActive(true);
  frames(1);
  EXPECT_EQ(takeJournal(), "s:disable s:enable s:update");
}

TEST_F(CoreLifecycle, StartAndUpdatesOnlyWhileEnabled) {
  GameObject* root = nullptr;
  scenes["One"] = [&](CoreTest& t) {
    root = t.stage(node("Root", {"off", "on"}));
    // This comes after staging but still inside the builder, and early enough: the journal shows
    // no enable for this probe, so objects wake only after the builder has returned.
    probe(root, "off")->setEnabled(false);
  };
  load("One");
  // A disabled component is created with its object but not enabled.
  EXPECT_EQ(takeJournal(), "off:awake on:awake on:enable");
  Probe* on = probe(root, "on");
  Probe* off = probe(root, "off");
  on->setEnabled(false);  // before its first frame: no start yet
  frames(2);
  EXPECT_EQ(takeJournal(), "on:disable");

  off->setEnabled(true);
  frames(1);
  EXPECT_EQ(takeJournal(), "off:enable off:start off:update");
  on->setEnabled(true);
  off->setEnabled(false);
  frames(1);
  // Enable and disable are journaled at the calls, before the frame. The start that was put off
  // when this probe was disabled ahead of its first frame follows now.
  EXPECT_EQ(takeJournal(), "on:enable off:disable on:start on:update");
  off->setEnabled(true);
  frames(1);
  EXPECT_EQ(takeJournal(), "off:enable off:update on:update") << "no second start, scene order kept";
}

TEST_F(CoreLifecycle, UpdatesRunInSceneOrderWhateverTheEnableOrder) {
  GameObject *a = nullptr, *b = nullptr;
  scenes["One"] = [&](CoreTest& t) {
    a = t.stage(node("A", {"a"}));
    auto bn = node("B", {"b"});
    addChild(*bn, node("B1", {"b1"}));
    b = t.stage(std::move(bn));
  };
  load("One");
  GameObject* c = e.create("C");
  c->add<Probe>()->label = "c";
  a->add<Probe>()->label = "a2";  // added later: after c
  // Uses up the starts, so that the frame checked below holds updates alone.
  frames(1);
  takeJournal();

  // Takes probes out and brings them back in several ways: a component for a whole frame, an
  // object with its child for a whole frame, and an object off and on with no frame between. None
  // of them may lose its place in the order.
  probe(a, "a")->setEnabled(false);
  b->setActive(false);
  frames(1);
  probe(a, "a")->setEnabled(true);
  b->setActive(true);
  c->setActive(false);
  c->setActive(true);
  takeJournal();
  frames(1);
  EXPECT_EQ(takeJournal(), "a:update b:update b1:update c:update a2:update");
}

TEST_F(CoreLifecycle, InstantiateCopiesTemplateAndRemapsInnerReferences) {
  GameObject* world = nullptr;
  scenes["One"] = [&](CoreTest& t) { world = t.stage(node("World")); };
  load("One");

  auto crate = node("Crate", {"t"});
  crate->tag = "Box";
  GameObject* lid = addChild(*crate, node("Lid", {"l"}));
  auto hidden = node("Hidden", {"h"});
  hidden->setActive(false);
  addChild(*crate, std::move(hidden));
  Probe* t = probe(crate.get(), "t");
  // Two references point into the crate's own tree and one points out of it, to tell apart what a
  // copy must redirect from what it must keep.
  t->target = Ref<GameObject>(lid);
  t->peer = Ref<Probe>(probe(lid, "l"));
  t->outside = Ref<GameObject>(world);
  // Ownership moves to the engine but the object is not copied, so t and lid still point into the
  // template afterwards.
  GameObject* tpl = e.addTemplate(std::move(crate));
  frames(2);
  EXPECT_EQ(takeJournal(), "") << "templates never run";

  GameObject* copy = e.instantiate(*tpl, glm::vec3(1, 2, 3), glm::quat(1, 0, 0, 0));
  // The copy wakes within the call. The probe h is missing because its object is inactive in the
  // template, and the copy keeps that state.
  EXPECT_EQ(takeJournal(), "t:awake t:enable l:awake l:enable");
  ASSERT_NE(copy, tpl);
  EXPECT_EQ(copy->name(), "Crate(Clone)");
  EXPECT_EQ(copy->tag, "Box");
  EXPECT_EQ(copy->child(0)->name(), "Lid");
  EXPECT_EQ(copy->position(), glm::vec3(1, 2, 3));
  EXPECT_EQ(copy->realm(), Realm::Scene);
  Probe* ct = probe(copy, "t");
  EXPECT_EQ(ct->target.get(), copy->child(0));
  EXPECT_EQ(ct->peer.get(), probe(copy->child(0), "l"));
  EXPECT_EQ(ct->outside.get(), world) << "references out of the copied tree stay";
  EXPECT_EQ(t->target.get(), lid) << "the template is untouched";
  EXPECT_FALSE(copy->child(1)->activeSelf());
  EXPECT_EQ(e.find("Crate(Clone)"), copy);

  frames(1);
  EXPECT_EQ(takeJournal(), "t:start l:start t:update l:update");

  // Under a parent: the template's local pose is kept relative to it.
  GameObject* holder = e.create("Holder");
  holder->localPosition = {10, 0, 0};
  // Without a given pose the copy takes the template's as its local one: (0, 1, 0) under a parent
  // at (10, 0, 0) ends up at (10, 1, 0).
  tpl->localPosition = {0, 1, 0};
  GameObject* held = e.instantiate(*tpl, holder);
  EXPECT_EQ(held->parent(), holder);
  EXPECT_EQ(held->position(), glm::vec3(10, 1, 0));
  EXPECT_EQ(held->name(), "Crate(Clone)");
}

// Every callback may destroy, create or deactivate anything; the engine must neither crash nor
// lose the effect.
TEST_F(CoreLifecycle, CallbacksMayChangeTheSceneFromAnywhere) {
  // Eight events times six actions make 48 rounds, each with a fresh engine, so one round's
  // leftovers cannot reach the next. The journal is shared between them and is emptied by
  // takeJournal() in each round.
  const char* events[] = {"awake", "enable", "start", "update", "late", "fixed", "disable", "destroy"};
  enum Action { DestroySelf, DestroyOther, DeactivateSelf, DeactivateOther, Create, CreateChildOfSelf };
  const char* actionNames[] = {"destroy self",     "destroy other", "deactivate self",
                               "deactivate other", "create",        "create child of self"};
  for (const char* ev : events) {
    // Walks the enumerators as consecutive numbers that also index actionNames. A new action needs
    // its name at the same position, and the upper bound moved if it is added last.
    for (int act = DestroySelf; act <= CreateChildOfSelf; ++act) {
      SCOPED_TRACE(std::string(ev) + " / " + actionNames[act]);
      Engine local;
      local.setBuildList({"S"});
      Ref<GameObject> self, other;
      local.setSceneBuilder([&](Engine& en, const std::string&, std::string*) {
        auto a = node("A", {"a"});
        auto b = node("B", {"b"});
        // Taken before the objects are handed to the engine below, which leaves a and b empty.
        self = Ref<GameObject>(a.get());
        other = Ref<GameObject>(b.get());
        Probe* pa = probe(a.get(), "a");
        // The hook outlives the builder call, so it captures no local of the builder and finds B
        // by name when it runs.
        pa->hooks[ev] = [act, &local](Probe& p) {
          GameObject* me = p.gameObject();
          switch (act) {
            case DestroySelf:
              local.destroy(me);
              break;
            case DestroyOther:
              local.destroy(local.find("B"));
              break;
            case DeactivateSelf:
              me->setActive(false);
              break;
            case DeactivateOther:
              // destroy() above may be given null, but this is a call through the pointer and
              // needs the check.
              if (GameObject* b = local.find("B")) b->setActive(false);
              break;
            case Create:
              local.create("New")->add<Probe>()->label = "n";
              break;
            case CreateChildOfSelf:
              local.create("New", me)->add<Probe>()->label = "n";
              break;
          }
        };
        en.stageScene(std::move(a));
        en.stageScene(std::move(b));
        return true;
      });
      ASSERT_TRUE(local.loadSceneNow("S"));
      local.frames(3);
      // The disable and destroy events come from destroying A.
      if (self) local.destroy(self.get());
      // Gives an object made during A's teardown the frames it needs to start, which the Create
      // case looks for.
      local.frames(3);
      const std::string j = takeJournal();
      EXPECT_FALSE(self);
      // A probe writes no journal line for late and fixed, so for these two the search is for
      // a:update instead.
      bool hookRan = j.find("a:" + std::string(ev == std::string("late") || ev == std::string("fixed")
                                                   ? "update"
                                                   : ev)) != std::string::npos;
      ASSERT_TRUE(hookRan) << j;
      switch (act) {
        case DestroyOther:
          EXPECT_FALSE(other);
          break;
        case DeactivateOther:
          ASSERT_TRUE(other);
          EXPECT_FALSE(other->activeSelf());
          EXPECT_NE(j.find("b:disable"), std::string::npos) << j;
          break;
        case Create:
          ASSERT_NE(local.find("New"), nullptr);
          EXPECT_NE(j.find("n:start"), std::string::npos) << j;
          break;
        case CreateChildOfSelf:
          // The child went with A, unless A was already on its way out when it was made.
          EXPECT_EQ(local.find("New"), nullptr);
          break;
        default:
          break;
      }
      // The other four actions are not aimed at B, so it must still be there and active after A
      // has gone.
      if (act != DeactivateOther && act != DestroyOther) {
        ASSERT_TRUE(other);
        EXPECT_TRUE(other->activeInHierarchy());
      }
    }
  }
}

// -------------------------------------------------------------------------------------- destroy

TEST_F(CoreDestroy, AtTheEndOfTheFrameAfterEveryoneHasRun) {
  GameObject* victim = nullptr;
  bool flaggedInFrame = false;
  scenes["One"] = [&](CoreTest& t) {
    GameObject* killer = t.stage(node("Killer", {"k"}));
    victim = t.stage(node("Victim", {"v"}));
    probe(killer, "k")->hooks["update"] = [&](Probe&) {
      e.destroy(victim);
      // Read inside the callback, because the mark is set at once although the object goes only at
      // the end of the frame.
      flaggedInFrame = victim->destroyed();
    };
  };
  load("One");
  takeJournal();
  Ref<GameObject> ref(victim);
  frames(1);
  EXPECT_TRUE(flaggedInFrame);
  // The killer comes first in scene order, yet the victim still has its update in the same frame.
  EXPECT_EQ(takeJournal(), "k:start v:start k:update v:update v:disable v:destroy");
  EXPECT_FALSE(ref);
  EXPECT_EQ(e.find("Victim"), nullptr);
}

TEST_F(CoreDestroy, DelayedDestroyWaitsInGameTime) {
  GameObject* g = nullptr;
  scenes["One"] = [&](CoreTest& t) { g = t.stage(node("G", {"g"})); };
  load("One");
  Ref<GameObject> ref(g);
  e.destroy(g, 1.0f);
  EXPECT_FALSE(g->destroyed()) << "not due yet";
  // The delay of one second is not yet up after 59 frames. The 100 frames at scale 0 add nothing
  // to it, and the next frame at scale 1, the 60th that counts, completes it.
  frames(59);
  EXPECT_TRUE(ref);
  e.time.timeScale = 0;
  frames(100);
  EXPECT_TRUE(ref) << "game time stood still";
  e.time.timeScale = 1;
  frames(1);
  EXPECT_FALSE(ref);
}

TEST_F(CoreDestroy, DestroyingTwiceOrOverlappingIsHarmless) {
  GameObject* g = nullptr;
  scenes["One"] = [&](CoreTest& t) {
    auto n = node("G", {"g"});
    addChild(*n, node("Kid", {"k"}));
    g = t.stage(std::move(n));
  };
  load("One");
  takeJournal();
  GameObject* kid = g->child(0);
  // The child is asked for first and so goes first, complete with disable and destroy, before its
  // parent is touched. The parent's own teardown then must not reach it again.
  e.destroy(kid);
  e.destroy(g);
  e.destroy(g);
  e.destroy(probe(g, "g"));
  // This delayed request is still waiting when its target goes at the end of the next frame. The
  // 60 frames run below take it past its due time, where it must do nothing.
  e.destroy(g, 0.5f);
  // The cast picks the overload for objects, since destroy() also takes components.
  e.destroy(static_cast<GameObject*>(nullptr));
  frames(1);
  EXPECT_EQ(takeJournal(), "g:start k:start g:update k:update k:disable k:destroy g:disable g:destroy");
  frames(60);
  EXPECT_EQ(takeJournal(), "");
  EXPECT_TRUE(e.roots(Realm::Scene).empty());
}

TEST_F(CoreDestroy, ComponentGoesAloneAndItsObjectStays) {
  GameObject* g = nullptr;
  scenes["One"] = [&](CoreTest& t) { g = t.stage(node("G", {"x", "y"})); };
  load("One");
  frames(1);
  takeJournal();
  Ref<Probe> x(probe(g, "x"));
  // Only this component is torn down; y on the same object sees no disable and goes on updating.
  e.destroy(x.get());
  EXPECT_TRUE(x->destroyed());
  frames(1);
  EXPECT_EQ(takeJournal(), "x:update y:update x:disable x:destroy");
  EXPECT_FALSE(x);
  EXPECT_EQ(g->components().size(), 1u);
  frames(1);
  EXPECT_EQ(takeJournal(), "y:update");
}

TEST_F(CoreDestroy, PendingDestroyOfAKeptObjectSurvivesASceneSwitch) {
  GameObject* keeper = nullptr;
  scenes["One"] = [&](CoreTest& t) { keeper = t.stage(node("Keeper")); };
  load("One");
  // Moves the object out of the scene before the switch, or it would go with the scene and its
  // delayed destroy would prove nothing.
  e.dontDestroyOnLoad(keeper);
  Ref<GameObject> ref(keeper);
  e.destroy(keeper, 0.5f);
  e.loadScene("Two");
  frames(1);
  EXPECT_EQ(e.activeSceneName(), "Two");
  EXPECT_TRUE(ref);
  // Together with the frame of the switch this makes 31 frames, just past half a second at the 60
  // frames to a second seen in the delayed destroy test.
  frames(30);
  EXPECT_FALSE(ref);
}

// -------------------------------------------------------------------------------------- lookups

TEST_F(CoreLookup, SceneWideLookupsSkipInactiveObjectsChildLookupsDoNot) {
  GameObject *root = nullptr, *hidden = nullptr, *shown = nullptr, *off = nullptr;
  scenes["One"] = [&](CoreTest& t) {
    auto r = node("Root");
    r->tag = "Player";
    auto h = node("Twin", {"h"});
    h->tag = "Enemy";
    h->setActive(false);
    hidden = addChild(*r, std::move(h));
    auto s = node("Twin", {"s"});
    s->tag = "Enemy";
    shown = addChild(*r, std::move(s));
    root = t.stage(std::move(r));
    auto o = node("Off", {"o"});
    o->tag = "Player";
    o->setActive(false);
    off = t.stage(std::move(o));
  };
  load("One");
  GameObject* kept = e.create("Kept");
  kept->tag = "Enemy";
  e.dontDestroyOnLoad(kept);

  EXPECT_EQ(e.findWithTag("Player"), root);
  // The inactive twin is left out, and objects of the scene come before those kept across loads.
  EXPECT_EQ(e.findAllWithTag("Enemy"), (std::vector<GameObject*>{shown, kept}));
  EXPECT_EQ(e.findWithTag("Nobody"), nullptr);
  EXPECT_EQ(e.find("Twin"), shown);
  EXPECT_EQ(e.find("Off"), nullptr);
  EXPECT_EQ(e.find("Kept"), kept);
  EXPECT_EQ(e.find("Root/Twin"), shown) << "a path walks past the inactive twin";
  EXPECT_EQ(e.findObjectOfType<Probe>(), probe(shown, "s"));
  EXPECT_EQ(e.findObjectsOfType<Probe>().size(), 1u);
  // With true the inactive ones count as well: h, s and o.
  EXPECT_EQ(e.findObjectsOfType<Probe>(true).size(), 3u);
  EXPECT_EQ(e.findObjectOfClass(*registry::byName("CoreProbe")), probe(shown, "s"));

  EXPECT_EQ(root->child(0), hidden);
  EXPECT_EQ(root->child(1), shown);
  EXPECT_EQ(root->child(2), nullptr);
  // The child lookup takes the first match in child order, active or not, where the scene-wide
  // find above returned the second twin.
  EXPECT_EQ(root->findChild("Twin"), hidden);
  EXPECT_EQ(root->findChild("None"), nullptr);
  EXPECT_EQ(root->getInChildren<Probe>(), probe(shown, "s"));
  EXPECT_EQ(root->getInChildren<Probe>(true), probe(hidden, "h"));
  EXPECT_EQ(shown->root(), root);
  // The search starts at the object itself, and its being inactive does not matter here.
  EXPECT_EQ(hidden->getInParent<Probe>(), probe(hidden, "h"));
  EXPECT_EQ(off->get<Probe>()->label, "o");
}

// ------------------------------------------------------------------------------------- messages

TEST_F(CoreMessage, ByOperationNameToTheObjectAndItsChildren) {
  GameObject* m = nullptr;
  scenes["One"] = [&](CoreTest& t) {
    auto n = node("M", {"m1"});
    // Sits between the two probes without having the operation: it is passed over, and the counts
    // below do not include it.
    n->add<Plain>();
    n->add<Probe>()->label = "m2";
    addChild(*n, node("Kid", {"k"}));
    m = t.stage(std::move(n));
  };
  load("One");
  takeJournal();
  // Disabled to show that messages still reach it; the journal is emptied afterwards to drop the
  // disable line.
  probe(m, "m2")->setEnabled(false);
  takeJournal();

  // The result is the number of components whose operation ran, not the number that were asked.
  EXPECT_EQ(m->sendMessage("Ping"), 2);
  EXPECT_EQ(takeJournal(), "m1:ping m2:ping");
  EXPECT_EQ(m->broadcastMessage("Ping"), 3);
  EXPECT_EQ(takeJournal(), "m1:ping m2:ping k:ping");
  Value seven(7);
  EXPECT_EQ(m->sendMessage("PingWith", &seven), 2);
  EXPECT_EQ(probe(m, "m1")->lastArg, 7);
  EXPECT_EQ(m->sendMessage("Ping", &seven), 2) << "an argument the operation does not take is dropped";
  takeJournal();
  // A missing argument skips the component quietly, unlike a direct call of a reflected operation,
  // which throws when the count is wrong.
  EXPECT_EQ(m->sendMessage("PingWith"), 0) << "an operation needing an argument is skipped without one";
  EXPECT_EQ(m->broadcastMessage("Nobody"), 0);
}

// -------------------------------------------------------------------------------------- handles

TEST(CoreHandle, ReferenceToADestroyedObjectStaysNullWhenItsSlotIsReused) {
  Engine e;
  GameObject* a = e.create("A");
  Ref<GameObject> old(a);
  // Kept alongside the reference because after the destroy the two questions part: valid() asks
  // whether the object lives, while the conversion to bool only asks whether a slot is named at
  // all.
  Handle h = a->handle();
  e.destroy(a);
  e.frame();
  EXPECT_FALSE(old);
  EXPECT_FALSE(h.valid());
  EXPECT_TRUE(bool(h)) << "still names a slot";
  GameObject* b = e.create("B");
  // The rest depends on this: only when a new object sits in the old slot does a null old
  // reference show that it does not pick up the newcomer.
  EXPECT_EQ(b->handle().index, h.index) << "the freed slot is reused";
  EXPECT_FALSE(old);
  EXPECT_TRUE(Ref<GameObject>(b));
  EXPECT_TRUE(old == nullptr);
  EXPECT_FALSE(Ref<GameObject>() == Ref<GameObject>(b));
  EXPECT_TRUE(Ref<GameObject>() == old) << "all dead references are equal";
}

// Uses no fixture, because CoreTest holds an engine of its own and the last check needs none to be
// alive.
TEST(CoreHandle, CurrentEngineFollowsLiveEnginesInAnyOrder) {
  // A session replacing its engine builds the new one before the old one goes.
  auto a = std::make_unique<Engine>();
  auto b = std::make_unique<Engine>();
  EXPECT_EQ(&Engine::current(), b.get());
  // The engine that goes here is not the current one, so the current one must stay.
  a.reset();
  EXPECT_EQ(&Engine::current(), b.get());
  auto c = std::make_unique<Engine>();
  b.reset();
  EXPECT_EQ(&Engine::current(), c.get());
  c.reset();
  EXPECT_FALSE(Engine::hasCurrent()) << "no engine is left, not a destroyed one";
}

}  // namespace
}  // namespace rl::coretest
