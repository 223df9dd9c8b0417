// Compiled by the tests, not linked. As it stands it builds; each of LEAVE_ONE_OUT (a message
// without a handler) and WRITING_VIEW (a view step that changes the model) must break the build.
#include <string>
#include <variant>

#include "component/component.hpp"

namespace tc = tvk310_exporter::component;

struct Open {};
struct Save {
    std::string path;
};
struct Quit {};
using Msg = std::variant<Open, Save, Quit>;

int handle(Msg msg) {
    return tc::dispatch(
        std::move(msg), [](Open) { return 1; }, [](const Save& s) { return int(s.path.size()); }
#ifndef LEAVE_ONE_OUT
        ,
        [](Quit) { return 0; }
#endif
    );
}

struct Screen {
    using Input = Msg;
    struct Widgets {};
    int views = 0;
    Widgets init_view(tc::Context<Screen>&) { return {}; }
    void update(Input msg, tc::Context<Screen>&) { handle(std::move(msg)); }
#ifdef WRITING_VIEW
    void view(Widgets&, const tc::Sender<Input>&) { ++views; }
#else
    void view(Widgets&, const tc::Sender<Input>&) const {}
#endif
};

tc::Controller<Screen>* screen = nullptr;
