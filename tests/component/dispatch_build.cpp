// Compiled by the tests, not linked: with LEAVE_ONE_OUT one message has no handler.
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
