#pragma once
// The component layer: screens are components with a model, an input message type, an update
// step and a view step.
//
// A component type C provides
//     using Input = ...;                                    // its messages
//     using Widgets = ...;                                  // what its view keeps
//     Widgets init_view(const Sender<Input>& self);         // builds the widgets from the model
//     bool update(Input msg, const Sender<Input>& self);    // or void; false asks to quit
//     void view(Widgets& widgets, const Sender<Input>& self);
// The update step touches no widget, so it can be driven in a test without a display. The view
// step applies what the model's change mask marks; when the mask is cleared is up to the
// component.
//
// `Controller<C>` owns the model, the widgets and the component's mailbox. Its senders post from
// any thread; the mailbox is drained on the GLib default main context (the GTK main loop), one
// message at a time, each followed by the view step. A message sent while one is handled, by the
// component itself or by a nested main loop (a modal box run from an update), waits in the queue
// until the current one is done: handling never re-enters itself. Parents own their children's
// controllers and send to them; children get a sender of their parent's input to talk upwards.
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

namespace detail {

template <class Msg>
class Mailbox : public std::enable_shared_from_this<Mailbox<Msg>> {
public:
    using Handler = std::function<void(Msg&&)>;

    void set_handler(Handler handler) { handler_ = std::move(handler); }

    // False when the mailbox is closed.
    bool push(Msg&& msg) {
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
        auto box = box_.lock();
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
    explicit Sender(std::weak_ptr<detail::Mailbox<Msg>> box) : box_(std::move(box)) {}
    std::weak_ptr<detail::Mailbox<Msg>> box_;
};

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
    Sender<Msg> sender() const { return Sender<Msg>(box_); }

private:
    std::shared_ptr<detail::Mailbox<Msg>> box_;
};

template <class C>
concept Component = requires(C& c, typename C::Input msg, typename C::Widgets& w,
                             const Sender<typename C::Input>& self) {
    { c.init_view(self) } -> std::same_as<typename C::Widgets>;
    c.update(std::move(msg), self);
    c.view(w, self);
};

// Runs one component: owns its model and widgets, handles its messages on the main loop.
template <Component C>
class Controller {
public:
    using Input = typename C::Input;
    using Widgets = typename C::Widgets;

    // Builds the widgets with the component's initial view step.
    explicit Controller(C model)
        : model_(std::move(model)), receiver_([this](Input&& msg) { handle(std::move(msg)); }),
          widgets_(model_.init_view(receiver_.sender())) {}
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    Sender<Input> sender() const { return receiver_.sender(); }
    const C& model() const { return model_; }
    Widgets& widgets() { return widgets_; }

    // Called when an update step returns false (the root's quit).
    void on_quit(std::function<void()> fn) { on_quit_ = std::move(fn); }

private:
    void handle(Input&& msg) {
        auto self = receiver_.sender();
        if constexpr (std::is_same_v<decltype(model_.update(std::move(msg), self)), bool>) {
            if (!model_.update(std::move(msg), self)) {
                if (on_quit_) on_quit_();
                return;
            }
        } else {
            model_.update(std::move(msg), self);
        }
        model_.view(widgets_, self);
    }

    C model_;
    Receiver<Input> receiver_;
    Widgets widgets_;
    std::function<void()> on_quit_;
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
    bool changed(Bits bit) const { return (bits_ & bit) != 0; }
    Bits bits() const { return bits_; }
    void reset() { bits_ = 0; }

private:
    Bits bits_ = 0;
};

}  // namespace tvk310_exporter::component
