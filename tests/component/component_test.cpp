// The component layer without a display: the GLib main context stands in for the GTK main loop.
#include "component/component.hpp"
#include "support/main_loop.hpp"

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include <glib.h>
#include <gtest/gtest.h>

namespace tvk310_exporter::component {
namespace {

// Records every update and view; "Again" sends itself "Echo" before it returns.
struct Recorder {
    struct Add {
        int value;
    };
    // Makes the update emit Echo to itself in the middle of handling, to show that a self-send is
    // queued and not run inline.
    struct Again {};
    struct Echo {};
    // Makes update return false, which the controller takes as a quit: it calls the on_quit
    // callback and skips this message's view.
    struct Stop {};
    using Input = std::variant<Add, Again, Echo, Stop>;
    struct Widgets {
        std::vector<std::string>* log;
    };

    explicit Recorder(std::vector<std::string>* l) : log(l) {}
    std::vector<std::string>* log;
    int total = 0;
    // Written by every update, so a test can check which thread handled the messages; it stays
    // empty until the first update.
    std::optional<std::thread::id> thread;

    Widgets init_view(Context<Recorder>&) {
        log->push_back("init");
        return {log};
    }
    // The bool result is read by the controller: true means update then view, false means quit
    // without that view, as the first test shows.
    bool update(Input msg, Context<Recorder>& ctx) {
        thread = std::this_thread::get_id();
        if (auto* add = std::get_if<Add>(&msg)) {
            total += add->value;
            log->push_back("add " + std::to_string(add->value));
        } else if (std::holds_alternative<Again>(msg)) {
            log->push_back("again");
            // Echo is not handled here: "again done" is logged before "echo", and Echo waits
            // behind any messages already queued.
            ctx.self.emit(Echo{});
            log->push_back("again done");
        } else if (std::holds_alternative<Echo>(msg)) {
            log->push_back("echo");
        } else {
            log->push_back("stop");
            return false;
        }
        return true;
    }
    void view(Widgets& w, const Sender<Input>&) const {
        w.log->push_back("view " + std::to_string(total));
    }
};

TEST(Component, MessagesAreHandledInOrderEachFollowedByTheView) {
    std::vector<std::string> log;
    Controller<Recorder> c{Recorder(&log)};
    bool quit = false;
    c.on_quit([&] { quit = true; });
    auto s = c.sender();
    ASSERT_TRUE(s.send(Recorder::Add{1}));
    ASSERT_TRUE(s.send(Recorder::Add{2}));
    ASSERT_TRUE(s.send(Recorder::Stop{}));
    ASSERT_TRUE(s.send(Recorder::Add{4}));
    EXPECT_EQ(log, std::vector<std::string>{"init"}) << "nothing is handled inside send";
    // 8 = "init", add and view for 1 and 2, "stop" with no view, then add and view for 4.
    ASSERT_TRUE(test::iterate_until([&] { return log.size() == 8; }));
    // A false update (the root's quit) tells the owner and skips that view; the queue goes on.
    EXPECT_EQ(log, (std::vector<std::string>{"init", "add 1", "view 1", "add 2", "view 3", "stop",
                                             "add 4", "view 7"}));
    EXPECT_TRUE(quit);
}

TEST(Component, SelfSendsWaitBehindTheCurrentAndQueuedMessages) {
    std::vector<std::string> log;
    Controller<Recorder> c{Recorder(&log)};
    auto s = c.sender();
    ASSERT_TRUE(s.send(Recorder::Again{}));
    ASSERT_TRUE(s.send(Recorder::Add{5}));
    // 8 entries: init, again, again done, its view, then Add{5} and its view, and only then echo
    // and its view, because Echo joined the queue behind Add{5}.
    ASSERT_TRUE(test::iterate_until([&] { return log.size() == 8; }));
    EXPECT_EQ(log, (std::vector<std::string>{"init", "again", "again done", "view 0", "add 5",
                                             "view 5", "echo", "view 5"}));
}

TEST(Component, SendsFromAnotherThreadArriveInOrderOnTheMainThread) {
    std::vector<std::string> log;
    Controller<Recorder> c{Recorder(&log)};
    constexpr int kCount = 2000;
    // The sender is copied into the worker. emit is used there because it throws on failure
    // instead of returning a result.
    std::thread worker([s = c.sender()] {
        for (int i = 1; i <= kCount; ++i) s.emit(Recorder::Add{i});
    });
    // 1 + 2 * kCount is init plus one add line and one view line per message; for 2000 messages
    // that is 4001.
    ASSERT_TRUE(test::iterate_until([&] { return log.size() == 1 + 2 * kCount; }));
    worker.join();
    // Each add is followed by its view, so Add{i} sits at index 2i - 1: i = 1 at 1, i = 2 at 3.
    for (int i = 1; i <= kCount; ++i) ASSERT_EQ(log[2 * i - 1], "add " + std::to_string(i));
    // The sum of 1..2000 is 2001000, so a lost or repeated message would show here.
    EXPECT_EQ(c.model().total, kCount * (kCount + 1) / 2);
    // Updates run on the thread that iterates the main context, which is the test thread, not the
    // worker.
    EXPECT_EQ(c.model().thread, std::this_thread::get_id());
}

TEST(Component, SendToAGoneComponentFails) {
    std::vector<std::string> log;
    // Declared outside the block so the sender outlives the controller it is given below.
    Sender<Recorder::Input> s;
    {
        auto c = std::make_unique<Controller<Recorder>>(Recorder(&log));
        s = c->sender();
        ASSERT_TRUE(s.send(Recorder::Add{1}));  // queued, never handled: the component goes first
    }
    // The wake-up of the queued message finds nothing to run.
    for (int i = 0; i < 10; ++i) g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(log, std::vector<std::string>{"init"});

    // send reports a dropped receiver as an error value. emit, below, throws ReceiverDropped with
    // the same text.
    auto result = s.send(Recorder::Add{2});
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().message, "Receiver was dropped!");
    try {
        s.emit(Recorder::Add{3});
        ADD_FAILURE() << "emit to a gone receiver returned";
    } catch (const ReceiverDropped& e) {
        EXPECT_STREQ(e.what(), "Receiver was dropped!");
    }
    EXPECT_FALSE(Sender<int>{}.send(1)) << "a sender that never had a receiver";
}

// Two fields with a bit each; the controller clears the mask after every view step.
struct Tracked {
    struct Set {
        std::string name;
        int count;
    };
    using Input = Set;
    static constexpr std::uint16_t NAME = 0x1, COUNT = 0x2;
    struct Widgets {
        std::vector<std::uint16_t> seen;
        std::vector<std::string> applied;
    };

    std::string name;
    int count = 0;
    // Default mask width. Its bits() values are stored as std::uint16_t in Widgets::seen.
    ChangeMask<> changes;

    Widgets init_view(Context<Tracked>&) { return {}; }
    void update(Input msg, Context<Tracked>&) {
        // set assigns the value and marks the bit only when the value differs. From fresh state,
        // Set{"a", 0} marks only NAME, since count is already 0.
        changes.set(name, std::move(msg.name), NAME);
        changes.set(count, msg.count, COUNT);
    }
    void view(Widgets& w, const Sender<Input>&) const {
        // Read during view, before the controller clears the mask after this step.
        w.seen.push_back(changes.bits());
        if (changes.changed(NAME)) w.applied.push_back("name=" + name);
        if (changes.changed(COUNT)) w.applied.push_back("count=" + std::to_string(count));
    }
};

TEST(Component, ViewSeesOnlyWhatChanged) {
    Controller<Tracked> c(Tracked{});
    auto s = c.sender();
    for (auto m :
         {Tracked::Set{"a", 0}, Tracked::Set{"a", 2}, Tracked::Set{"b", 3}, Tracked::Set{"b", 3}})
        ASSERT_TRUE(s.send(m));
    // {"a",0} changes the name, {"a",2} the count, {"b",3} both, and repeating {"b",3} changes
    // nothing, so the last view sees 0.
    ASSERT_TRUE(test::iterate_until([&] { return c.widgets().seen.size() == 4; }));
    EXPECT_EQ(c.widgets().seen, (std::vector<std::uint16_t>{Tracked::NAME, Tracked::COUNT,
                                                            Tracked::NAME | Tracked::COUNT, 0}));
    EXPECT_EQ(c.widgets().applied,
              (std::vector<std::string>{"name=a", "count=2", "name=b", "count=3"}));
}

// A held mark is seen by every pass until its release, the release's own pass included not; the
// initial clear keeps it too.
struct Held {
    struct Hold {};
    struct Other {};
    struct Release {};
    using Input = std::variant<Hold, Other, Release>;
    static constexpr std::uint8_t LIST = 0x1, OTHER = 0x2;
    struct Widgets {
        std::vector<std::uint8_t> seen;
    };
    ChangeMask<std::uint8_t> changes;

    explicit Held(bool held_from_start) {
        // Holding in the constructor means the very first view already sees LIST.
        if (held_from_start) changes.hold(LIST);
    }
    Widgets init_view(Context<Held>&) { return {}; }
    void update(Input msg, Context<Held>&) {
        if (std::holds_alternative<Hold>(msg)) changes.hold(LIST);
        // A plain mark lasts for one view pass only. Compare hold, which keeps LIST until release.
        if (std::holds_alternative<Other>(msg)) changes.mark(OTHER);
        // Release clears LIST before this message's view, so that pass already lacks it. Releasing
        // a bit that was never held does nothing, as the third case shows.
        if (std::holds_alternative<Release>(msg)) changes.release(LIST);
    }
    void view(Widgets& w, const Sender<Input>&) const { w.seen.push_back(changes.bits()); }
};

TEST(Component, AHeldMarkOutlivesViewPassesUntilItsRelease) {
    using S = std::vector<std::uint8_t>;
    struct Case {
        const char* name;
        bool held_from_start;
        std::vector<Held::Input> messages;
        S seen;
    };
    // Each expected entry is the mask the view saw after the message at the same index. In the
    // first case the Release pass shows 0 because the earlier OTHER mark lasted only its own pass.
    const Case cases[] = {
        {"held by a message",
         false,
         {Held::Other{}, Held::Hold{}, Held::Other{}, Held::Other{}, Held::Release{},
          Held::Other{}},
         {Held::OTHER, Held::LIST, Held::LIST | Held::OTHER, Held::LIST | Held::OTHER, 0,
          Held::OTHER}},
        {"held from the start",
         true,
         {Held::Other{}, Held::Release{}, Held::Other{}},
         {Held::LIST | Held::OTHER, 0, Held::OTHER}},
        {"a release of nothing held", false, {Held::Release{}, Held::Other{}}, {0, Held::OTHER}},
    };
    for (const Case& c : cases) {
        // A fresh controller for each case, so no mask state carries over from one case to the
        // next.
        Controller<Held> held(Held{c.held_from_start});
        for (const auto& m : c.messages) ASSERT_TRUE(held.sender().send(m));
        // There is one view per message, so the case is done when seen has as many entries as
        // there are messages.
        ASSERT_TRUE(test::iterate_until([&] {
            return held.widgets().seen.size() == c.messages.size();
        })) << c.name;
        EXPECT_EQ(held.widgets().seen, c.seen) << c.name;
    }
}

// A parent that owns a child: it passes messages down, the child answers upwards.
struct Child {
    struct Ping {
        int n;
    };
    using Input = Ping;
    struct Widgets {};
    // The child gets a sender into the parent's queue at construction and knows only the parent's
    // input type.
    Sender<std::variant<int, std::string>> parent;
    Widgets init_view(Context<Child>&) { return {}; }
    void update(Input msg, Context<Child>&) {
        parent.emit(std::string("pong ") + std::to_string(msg.n));
    }
    void view(Widgets&, const Sender<Input>&) const {}
};

struct Parent {
    using Input = std::variant<int, std::string>;  // int: pass down, text: an answer
    struct Widgets {};
    std::unique_ptr<Controller<Child>> child;
    std::vector<std::string> answers;
    Widgets init_view(Context<Parent>& ctx) {
        // Passing ctx.self lets the child post its answers into the parent's own queue.
        child = std::make_unique<Controller<Child>>(Child{ctx.self});
        return {};
    }
    void update(Input msg, Context<Parent>&) {
        if (auto* n = std::get_if<int>(&msg))
            child->sender().emit(Child::Ping{*n});
        else
            answers.push_back(std::get<std::string>(msg));
    }
    void view(Widgets&, const Sender<Input>&) const {}
};

TEST(Component, ParentPassesDownAndChildAnswersUp) {
    Controller<Parent> p(Parent{});
    for (int i = 1; i <= 3; ++i) ASSERT_TRUE(p.sender().send(i));
    ASSERT_TRUE(test::iterate_until([&] { return p.model().answers.size() == 3; }));
    EXPECT_EQ(p.model().answers, (std::vector<std::string>{"pong 1", "pong 2", "pong 3"}));
}

// An update that runs a nested main loop, as a modal box shown from the main thread does.
struct Nesting {
    struct Block {};
    struct Later {};
    using Input = std::variant<Block, Later>;
    struct Widgets {};
    std::vector<std::string>* log;
    Sender<Recorder::Input> other;
    std::vector<std::string>* other_log = nullptr;

    Widgets init_view(Context<Nesting>&) { return {}; }
    void update(Input msg, Context<Nesting>& context) {
        if (std::holds_alternative<Later>(msg)) {
            log->push_back("later");
            return;
        }
        log->push_back("block");
        // Later is queued before the nested loop runs, yet the log shows it handled only after
        // "block done" and this update's view, so the nested loop never re-enters this component.
        context.self.emit(Later{});
        // A message for the other component, which the nested loop has to serve before it may
        // quit.
        other.emit(Recorder::Add{1});
        GMainLoop* loop = g_main_loop_new(nullptr, FALSE);
        // Quits once the other component has been served inside the nested loop.
        struct Ctx {
            GMainLoop* loop;
            std::vector<std::string>* other_log;
        } ctx{loop, other_log};
        g_timeout_add(
            1,
            [](gpointer data) -> gboolean {
                auto* c = static_cast<Ctx*>(data);
                // 3 entries means init, add 1 and view 1, so the other component's message has
                // been handled and viewed.
                if (c->other_log->size() < 3) return G_SOURCE_CONTINUE;
                g_main_loop_quit(c->loop);
                return G_SOURCE_REMOVE;
            },
            &ctx);
        // Blocks here, dispatching other sources, among them the other controller's wake-up, while
        // this component's own queue waits.
        g_main_loop_run(loop);
        g_main_loop_unref(loop);
        log->push_back("block done");
    }
    void view(Widgets&, const Sender<Input>&) const { log->push_back("view"); }
};

TEST(Component, NestedMainLoopDoesNotReenterTheHandler) {
    std::vector<std::string> other_log;
    Controller<Recorder> other{Recorder(&other_log)};
    std::vector<std::string> log;
    Controller<Nesting> c(Nesting{&log, other.sender(), &other_log});
    ASSERT_TRUE(c.sender().send(Nesting::Block{}));
    ASSERT_TRUE(test::iterate_until([&] { return log.size() == 5; }));
    EXPECT_EQ(log, (std::vector<std::string>{"block", "block done", "view", "later", "view"}));
    EXPECT_EQ(other_log, (std::vector<std::string>{"init", "add 1", "view 1"}));
}

}  // namespace
}  // namespace tvk310_exporter::component
