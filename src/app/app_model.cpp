#include "app/app_model.hpp"

#include "lang/lookup.hpp"

namespace tvk310_exporter::app {

AppModel AppModel::create() {
    AppModel model;
    model.title_ = lang::tr("APPLICATION_TITLE");
    return model;
}

AppModel::Widgets AppModel::init_view(const component::Sender<AppMsg>&) {
    Widgets w{std::make_unique<Gtk::ApplicationWindow>()};
    w.window->set_title(title_);
    w.window->set_default_size(1280, 720);
    w.window->set_icon_name("program-icon");
    return w;
}

bool AppModel::update(AppMsg msg, const component::Sender<AppMsg>&) {
    return !std::holds_alternative<Quit>(msg);
}

void AppModel::view(Widgets& widgets, const component::Sender<AppMsg>&) const {
    widgets.window->set_title(title_);
}

}  // namespace tvk310_exporter::app
