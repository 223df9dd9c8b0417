#pragma once
// The component layer: screens are components with a model, an input message type, an update
// step and a view step.
//
// A component type C provides
//     using Input = ...;                 // its messages, a std::variant handled with `dispatch`
//     using Output = ...;                // optional: what it tells its parent
//     struct Children { Sender<...> a; };  // optional: the senders of its children
//     using Widgets = ...;               // what its view keeps, child controllers included
//     Widgets init_view(Context<C>& ctx);            // builds widgets and children from the model
//     bool update(Input msg, Context<C>& ctx);       // or void; false asks to quit
//     void view(Widgets& widgets, const Sender<Input>& self) const;
// The update step touches no widget: whatever it sends or asks for goes through its context (its
// own sender, its output, its children's senders, the effects), which a test fills with recording
// receivers (tests/support), so every message can be driven without a display. The view step
// reads the model only. A model with a public `ChangeMask` member named `changes` has it cleared
// by the controller after every view step, the initial one included: that mask is the one record
// of what the next view pass rebuilds. A mark held there outlives the passes until a message of
// the component releases it.
//
// `Controller<C>` owns the model, the widgets and the component's mailbox. Its senders post from
// any thread; the mailbox is drained on the GLib default main context (the GTK main loop), one
// message at a time, each followed by the view step. A message sent while one is handled, by the
// component itself or by a nested main loop (a modal box run from an update), waits in the queue
// until the current one is done: handling never re-enters itself.
//
// Children: a parent creates its children's controllers in `init_view` with `make_child`, keeps
// the controllers in its widgets (so they live and go with the parent's view) and their senders
// in `ctx.children`. A child talks upwards only through its own `Output`, which `make_child` maps
// to one of the parent's messages: a child never includes its parent's header.
#include <concepts>
#include <cstdint>
#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "component/effects.hpp"

namespace tvk310_exporter::component {

inline constexpr std::string_view RECEIVER_DROPPED = "Receiver was dropped!";

// A send to a component that is gone.
struct SendError {
    std::string message{RECEIVER_DROPPED};
};

// Thrown by `Sender::emit`, for callers that expect the receiver to be there.
class ReceiverDropped : public std::logic_error {
  public:
    ReceiverDropped() : std::logic_error(std::string(RECEIVER_DROPPED)) {}
};

// Runs `fn` once on the GTK main loop (the GLib default main context), in a later iteration:
// never inline, even when called on the main thread. Safe on any thread.
void post_to_main_loop(std::function<void()> fn);

// Where a sender's messages go: a component's mailbox, a parent through a mapping, a test's
// recorder, a worker's queue. `push` may be called from any thread; false means the receiving
// end is closed.
template <class Msg>
class Inbox {
  public:
    virtual ~Inbox() = default;
    virtual bool push(Msg&& msg) = 0;
};

template <class Msg>
class Sender;

// A sender to `inbox`, which it does not keep alive: once the inbox is gone, sends fail.
template <class Msg>
Sender<Msg> sender_to(const std::shared_ptr<Inbox<Msg>>& inbox);

namespace detail {

template <class Msg>
class Mailbox : public Inbox<Msg>, public std::enable_shared_from_this<Mailbox<Msg>> {
  public:
    using Handler = std::function<void(Msg&&)>;

    void set_handler(Handler handler) { handler_ = std::move(handler); }

    // False when the mailbox is closed.
    bool push(Msg&& msg) override {
        bool wake = false;
        {
            std::lock_guard lock(mutex_);
            if (closed_) return false;
            queue_.push_back(std::move(msg));
            if (!scheduled_) scheduled_ = wake = true;
        }
        if (wake) {
            post_to_main_loop([weak = this->weak_from_this()] {
                if (auto box = weak.lock()) box->drain();
            });
        }
        return true;
    }

    // Later sends fail; queued messages are dropped unhandled.
    void close() {
        std::lock_guard lock(mutex_);
        closed_ = true;
        queue_.clear();
    }

    // Main thread only. Handles everything queued, in order.
    void drain() {
        if (handling_) return;  // a nested main loop: the outer drain goes on after this message
        handling_ = true;
        auto keep = this->shared_from_this();  // a handler may drop the last receiver
        while (auto msg = pop()) {
            if (handler_) handler_(std::move(*msg));
        }
        handling_ = false;
    }

  private:
    std::optional<Msg> pop() {
        std::lock_guard lock(mutex_);
        if (queue_.empty() || closed_) {
            scheduled_ = false;
            return std::nullopt;
        }
        std::optional<Msg> msg(std::move(queue_.front()));
        queue_.pop_front();
        return msg;
    }

    std::mutex mutex_;
    std::deque<Msg> queue_;
    bool scheduled_ = false;
    bool closed_ = false;
    bool handling_ = false;  // main thread only
    Handler handler_;
};

}  // namespace detail

// Posts messages to one component. Copyable, cheap, usable from any thread; it does not keep the
// component alive.
template <class Msg>
class Sender {
  public:
    Sender() = default;  // a sender with no receiver: every send fails

    [[nodiscard]] std::expected<void, SendError> send(Msg msg) const {
        auto box = held_ ? held_ : box_.lock();
        if (!box || !box->push(std::move(msg))) return std::unexpected(SendError{});
        return {};
    }

    // For sends whose receiver must exist: a gone receiver is a programming error.
    void emit(Msg msg) const {
        if (!send(std::move(msg))) throw ReceiverDropped();
    }

  private:
    template <class>
    friend class Receiver;
    template <class M>
    friend Sender<M> sender_to(const std::shared_ptr<Inbox<M>>& inbox);
    template <class Out, class In, class Map>
    friend Sender<Out> forward(Sender<In> target, Map map);

    explicit Sender(std::weak_ptr<Inbox<Msg>> box) : box_(std::move(box)) {}

    std::weak_ptr<Inbox<Msg>> box_;
    // Set for a mapping onto another sender: the mapping holds nothing alive but itself.
    std::shared_ptr<Inbox<Msg>> held_;
};

template <class Msg>
Sender<Msg> sender_to(const std::shared_ptr<Inbox<Msg>>& inbox) {
    return Sender<Msg>(std::weak_ptr<Inbox<Msg>>(inbox));
}

// A sender of `Out` that maps each message with `map` to the target's message type and sends it
// there: how a parent receives its child's output. A send fails when the target is gone.
template <class Out, class In, class Map>
Sender<Out> forward(Sender<In> target, Map map) {
    static_assert(std::is_convertible_v<std::invoke_result_t<Map&, Out&&>, In>,
                  "the mapping must turn the output into one of the target's messages");
    struct Forwarder : Inbox<Out> {
        Forwarder(Sender<In> t, Map m) : target(std::move(t)), map(std::move(m)) {}
        bool push(Out&& msg) override {
            return target.send(In(std::invoke(map, std::move(msg)))).has_value();
        }
        Sender<In> target;
        Map map;
    };
    Sender<Out> out;
    out.held_ = std::make_shared<Forwarder>(std::move(target), std::move(map));
    return out;
}

// The receiving end of a queue on the main loop: every message sent is handed to `handler` on the
// main thread, one at a time. Destroying the receiver makes later sends fail.
template <class Msg>
class Receiver {
  public:
    explicit Receiver(std::function<void(Msg&&)> handler = {})
        : box_(std::make_shared<detail::Mailbox<Msg>>()) {
        box_->set_handler(std::move(handler));
    }
    ~Receiver() {
        if (box_) box_->close();
    }
    Receiver(const Receiver&) = delete;
    Receiver& operator=(const Receiver&) = delete;

    void set_handler(std::function<void(Msg&&)> handler) { box_->set_handler(std::move(handler)); }
    Sender<Msg> sender() const { return Sender<Msg>(std::weak_ptr<Inbox<Msg>>(box_)); }

  private:
    std::shared_ptr<detail::Mailbox<Msg>> box_;
};

// The output of a component that tells its parent nothing.
struct NoOutput {};
// The children of a component that has none.
struct NoChildren {};

namespace detail {
template <class C>
auto output_of() {
    if constexpr (requires { typename C::Output; })
        return std::type_identity<typename C::Output>{};
    else
        return std::type_identity<NoOutput>{};
}
template <class C>
auto children_of() {
    if constexpr (requires { typename C::Children; })
        return std::type_identity<typename C::Children>{};
    else
        return std::type_identity<NoChildren>{};
}
}  // namespace detail

// A component's `Output` and `Children`, or the empty ones when it declares none.
template <class C>
using output_t = typename decltype(detail::output_of<C>())::type;
template <class C>
using children_t = typename decltype(detail::children_of<C>())::type;

// What a component's init and update steps reach the world through. The controller keeps one for
// its component; a test builds one from recorders and calls the steps directly.
template <class C>
struct Context {
    Sender<typename C::Input> self;
    Sender<output_t<C>> output;
    children_t<C>& children;
    Effects effects;
};

template <class C>
concept Component = requires {
    typename C::Input;
    typename C::Widgets;
}
&&requires(C& c, const C& cc, typename C::Input msg, typename C::Widgets& w,
           const Sender<typename C::Input>& self, Context<C>& ctx) {
    c.init_view(ctx);
    c.update(std::move(msg), ctx);
    cc.view(w, self);  // read-only: a view step that writes the model does not build
};

// A change mask beside a model's fields: one bit per field.
template <std::unsigned_integral Bits = std::uint16_t>
class ChangeMask {
  public:
    // Stores `value` and marks `bit` only when it differs from what `field` held.
    template <class T, class U>
    void set(T& field, U&& value, Bits bit) {
        if (field == value) return;
        field = std::forward<U>(value);
        bits_ |= bit;
    }
    void mark(Bits bit) { bits_ |= bit; }
    // Marks `bit` for every view pass until `release`: for a part the program rebuilds on each
    // pass until a message it sends itself from the view step comes back.
    void hold(Bits bit) {
        bits_ |= bit;
        held_ |= bit;
    }
    void release(Bits bit) {
        bits_ &= static_cast<Bits>(~bit);
        held_ &= static_cast<Bits>(~bit);
    }
    bool changed(Bits bit) const { return (bits_ & bit) != 0; }
    Bits bits() const { return bits_; }
    // After a view pass: only the held marks stay.
    void reset() { bits_ = held_; }

  private:
    Bits bits_ = 0;
    Bits held_ = 0;
};

namespace detail {
template <class T>
inline constexpr bool is_change_mask = false;
template <std::unsigned_integral Bits>
inline constexpr bool is_change_mask<ChangeMask<Bits>> = true;
}  // namespace detail

// Runs one component: owns its model, its children's senders and its widgets (which own the
// children's controllers), and handles its messages on the main loop.
template <Component C>
class Controller {
  public:
    using Input = typename C::Input;
    using Output = output_t<C>;
    using Widgets = typename C::Widgets;

    // Builds the widgets with the component's initial view step. `output` receives what the
    // component tells its parent (see `forward`, `make_child`).
    explicit Controller(C model, Effects effects = {}, Sender<Output> output = {})
        : model_(std::move(model)),
          receiver_([this](Input&& msg) { handle(std::move(msg)); }),
          context_{receiver_.sender(), std::move(output), children_, effects},
          widgets_(init()) {}
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    Sender<Input> sender() const { return receiver_.sender(); }
    const C& model() const { return model_; }
    Widgets& widgets() { return widgets_; }
    const children_t<C>& children() const { return children_; }

    // Called when an update step returns false (the root's quit).
    void on_quit(std::function<void()> fn) { on_quit_ = std::move(fn); }

    // How many messages have been handled (update and view step done): widget tests wait for
    // this count to move rather than for a time.
    std::uint64_t handled() const { return handled_; }

  private:
    Widgets init() {
        Widgets widgets = model_.init_view(context_);
        clear_changes();
        return widgets;
    }

    void handle(Input&& msg) {
        auto run = [&] { return model_.update(std::move(msg), context_); };
        if constexpr (std::is_same_v<decltype(run()), bool>) {
            if (!run()) {
                ++handled_;
                if (on_quit_) on_quit_();
                return;
            }
        } else {
            run();
        }
        std::as_const(model_).view(widgets_, context_.self);
        clear_changes();
        ++handled_;
    }

    // The one place change marks are cleared (all but the held ones): after the view step has
    // seen them.
    void clear_changes() {
        if constexpr (requires { requires detail::is_change_mask<decltype(model_.changes)>; })
            model_.changes.reset();
    }

    C model_;
    children_t<C> children_{};
    Receiver<Input> receiver_;
    Context<C> context_;
    Widgets widgets_;
    std::function<void()> on_quit_;
    std::uint64_t handled_ = 0;  // main thread only
};

// Creates a child's controller from a parent's init step: the child shares the parent's effects,
// and `map` turns each of the child's outputs into a message of the parent.
template <Component Child, class Parent, class Map>
std::unique_ptr<Controller<Child>> make_child(Child model, Context<Parent>& parent, Map map) {
    return std::make_unique<Controller<Child>>(
        std::move(model), parent.effects, forward<output_t<Child>>(parent.self, std::move(map)));
}

// The same for a child without an output.
template <Component Child, class Parent>
std::unique_ptr<Controller<Child>> make_child(Child model, Context<Parent>& parent) {
    static_assert(std::is_same_v<output_t<Child>, NoOutput>,
                  "a child with an output needs a mapping to one of the parent's messages");
    return std::make_unique<Controller<Child>>(std::move(model), parent.effects);
}

// An overload set of handlers, one per message.
template <class... F>
struct Overload : F... {
    using F::operator()...;
};
template <class... F>
Overload(F...) -> Overload<F...>;

namespace detail {
template <class Set, class Alt>
constexpr bool has_handler() {
    static_assert(std::is_invocable_v<Set&, Alt&&>, "no handler for this message");
    return std::is_invocable_v<Set&, Alt&&>;
}
template <class Set, class Variant>
struct AllHandled;
template <class Set, class... Alts>
struct AllHandled<Set, std::variant<Alts...>> {
    static constexpr bool value = (has_handler<Set, Alts>() && ...);
};
}  // namespace detail

// Hands the message to the one handler that takes its alternative. An alternative without a
// handler fails to build with "no handler for this message" (a catch-all generic handler
// defeats that, so update steps do not use one).
template <class... Alts, class... F>
decltype(auto) dispatch(std::variant<Alts...>&& msg, F&&... handlers) {
    Overload<std::decay_t<F>...> set{std::forward<F>(handlers)...};
    static_assert(detail::AllHandled<decltype(set), std::variant<Alts...>>::value);
    return std::visit(set, std::move(msg));
}

}  // namespace tvk310_exporter::component
