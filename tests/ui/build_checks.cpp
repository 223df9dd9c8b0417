// Compiled by the tests, not linked. As it stands it builds; each of OTHER_TABLE_COLUMN and
// OTHER_TABLE_VALUE (a column or a constructor's value naming a property of another row type) and
// NO_SUCH_PROPERTY (one its row type does not have) must break the build.
#include <string>

#include "glib/auto_row.hpp"
#include "glib/step_row.hpp"
#include "ui/list_chain.hpp"

namespace glib = tvk310_exporter::glib;
namespace ui = tvk310_exporter::ui;

constexpr ui::TableColumn<glib::auto_row::Props> COLUMNS[] = {
    {.title = "MEMORY_CODE", .property = glib::auto_row::code},
#ifdef OTHER_TABLE_COLUMN
    {.title = "ID", .property = glib::step_row::id},
#endif
#ifdef NO_SUCH_PROPERTY
    {.title = "NOPE", .property = glib::auto_row::nope},
#endif
};
constexpr ui::Table<glib::AutoRowObject> TABLE{.columns = COLUMNS};

Glib::RefPtr<glib::AutoRowObject> row() {
    return glib::make_row<glib::AutoRowObject>({
        {glib::auto_row::name, std::string("n")},
#ifdef OTHER_TABLE_VALUE
        {glib::step_row::status, std::string("s")},
#endif
    });
}
