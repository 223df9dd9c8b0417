// A parent with two children on the main loop, no display: outputs mapped and forwarded upwards,
// a child dropped with messages still queued, a send to a dropped child.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "component/component.hpp"
#include "support/main_loop.hpp"

namespace tvk310_exporter::component {
namespace {

// Adds what it is sent and tells its parent each new total, knowing nothing of the parent.
struct Counter {
    struct Add {
        int n;
    };
    using Input = std::variant<Add>;
    struct Total {
        std::string name;
        int total;
    };
    using Output = Total;
    struct Widgets {};

    std::string name;
    int total = 0;
    int handled = 0;

    Widgets init_view(Context<Counter>&) { return {}; }
    void update(Input msg, Context<Counter>& ctx) {
        dispatch(std::move(msg), [&](Add add) {
            ++handled;
            total += add.n;
            ctx.output.emit(Total{name, total});
            // Two outputs of one update arrive in the order sent.
            if (add.n < 0) ctx.output.emit(Total{name + " again", total});
        });
    }
    void view(Widgets&, const Sender<Input>&) const {}
};

struct Parent {
    struct ToA {
        int n;
    };
    struct ToB {
        int n;
    };
    struct Counted {
        std::string text;
    };
    using Input = std::variant<ToA, ToB, Counted>;
    struct Children {
        Sender<Counter::Input> a;
        Sender<Counter::Input> b;
    };
    struct Widgets {
        std::unique_ptr<Controller<Counter>> a;
        std::unique_ptr<Controller<Counter>> b;
    };

    std::vector<std::string> heard;     // the children's outputs, in arrival order
    std::vector<std::string> failures;  // sends to a child that is gone
    int sent_to_b = 0;

    Widgets init_view(Context<Parent>& ctx) {
        auto counted = [](Counter::Total t) {
            return Counted{t.name + " " + std::to_string(t.total)};
        };
        Widgets w{make_child(Counter{"a"}, ctx, counted), make_child(Counter{"b"}, ctx, counted)};
        ctx.children = {w.a->sender(), w.b->sender()};
        return w;
    }
    void update(Input msg, Context<Parent>& ctx) {
        auto pass = [&](const Sender<Counter::Input>& child, int n) {
            if (auto sent = child.send(Counter::Add{n}); !sent)
                failures.push_back(sent.error().message);
        };
        dispatch(
            std::move(msg), [&](ToA m) { pass(ctx.children.a, m.n); },
            [&](ToB m) {
                ++sent_to_b;
                pass(ctx.children.b, m.n);
            },
            [&](Counted m) { heard.push_back(std::move(m.text)); });
    }
    void view(Widgets&, const Sender<Input>&) const {}
};

TEST(Children, OutputsAreMappedAndForwardedInOrder) {
    Controller<Parent> p{Parent{}};
    auto s = p.sender();
    for (Parent::Input m : {Parent::Input{Parent::ToA{1}}, Parent::Input{Parent::ToB{2}},
                            Parent::Input{Parent::ToA{3}}, Parent::Input{Parent::ToB{-10}}})
        ASSERT_TRUE(s.send(std::move(m)));
    ASSERT_TRUE(test::iterate_until([&] { return p.model().heard.size() == 5; }));
    // Each child's queue is handled in one go when its turn comes: a's before b's, since a was
    // woken first; within a child, and within one update, in the order sent.
    EXPECT_EQ(p.model().heard,
              (std::vector<std::string>{"a 1", "a 4", "b 2", "b -8", "b again -8"}));
    EXPECT_TRUE(p.model().failures.empty());
    EXPECT_EQ(p.widgets().a->model().total, 4);
}

TEST(Children, ChildDroppedWithQueuedMessagesHandlesNoneAndLaterSendsAreReported) {
    Controller<Parent> p{Parent{}};
    ASSERT_TRUE(p.sender().send(Parent::ToB{1}));
    ASSERT_TRUE(p.sender().send(Parent::ToB{2}));
    // The parent has passed both on; b is woken only in a later iteration.
    ASSERT_TRUE(test::iterate_until([&] { return p.model().sent_to_b == 2; }));
    ASSERT_EQ(p.widgets().b->model().handled, 0) << "b ran before it could be dropped";

    Sender<Counter::Input> b = p.widgets().b->sender();
    p.widgets().b.reset();
    ASSERT_TRUE(p.sender().send(Parent::ToB{3}));
    ASSERT_TRUE(p.sender().send(Parent::ToA{5}));
    ASSERT_TRUE(test::iterate_until([&] { return p.model().heard.size() == 1; }));
    for (int i = 0; i < 20; ++i) g_main_context_iteration(nullptr, FALSE);

    EXPECT_EQ(p.model().heard, std::vector<std::string>{"a 5"})
        << "b's queued messages went with it";
    EXPECT_EQ(p.model().failures, std::vector<std::string>{"Receiver was dropped!"});
    EXPECT_FALSE(b.send(Counter::Add{4}));
}

TEST(Children, OutputToAGoneParentIsReported) {
    auto parent = std::make_unique<Receiver<Parent::Input>>();
    NoChildren none;
    Context<Counter> ctx{
        {},
        forward<Counter::Output>(parent->sender(),
                                 [](Counter::Total t) { return Parent::Counted{t.name}; }),
        none,
        Effects{}};
    parent.reset();
    Counter model{"c"};
    try {
        model.update(Counter::Add{1}, ctx);
        ADD_FAILURE() << "the output reached a gone parent";
    } catch (const ReceiverDropped& e) {
        EXPECT_STREQ(e.what(), "Receiver was dropped!");
    }
    EXPECT_EQ(model.total, 1);
}

}  // namespace
}  // namespace tvk310_exporter::component
