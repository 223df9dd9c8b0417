/*
 * Collects everything the root component's update step sends into one ordered list of strings, so
 * a test can check the whole outgoing traffic with a single vector comparison. RootHarness wires
 * AppChildren so that each screen's sender formats its message through a describe overload under a
 * fixed prefix. TimelineWorker records worker requests on the same list, and the report settings
 * callback records its arguments and keeps the clock and export callback it was handed. Messages
 * the root sends to itself go to a separate recorder; pump turns each into a "Self" line and, when
 * following, runs it as the next update. The codes overloads give the compact text forms used both
 * here and in the tests' expectations.
 */
#pragma once
// Driving the root component's update step without a display: one timeline of lines for
// everything it sends (the four screens, the worker and itself), recorded effects, and the
// simulator's packages as records.
#include <mutex>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "app/app_model.hpp"
#include "component/component.hpp"
#include "support/effects.hpp"
#include "support/recording_sender.hpp"
#include "tester_sim/simulator.hpp"

namespace tvk310_exporter::test {

// Gives each auto test's code, followed by "@" and its machine's code when it has a machine,
// space-separated inside brackets, e.g. "[1@M-100 2]"; an empty list gives "[]".
inline std::string codes(const std::vector<models::autos::AutoWrapper>& autos) {
    std::vector<std::string> out;
    for (const auto& a : autos)
        out.push_back(a.auto_.code + (a.machine ? "@" + a.machine->code : ""));
    return fmt::format("[{}]", fmt::join(out, " "));
}

// Each package's check sum with its auto tests' codes: "5:1,2 7:3".
inline std::string codes(const std::vector<models::autos::PackageHolder>& packages) {
    std::vector<std::string> out;
    for (const auto& p : packages) {
        std::vector<std::string> autos;
        for (const auto& record : p.package.package) autos.push_back(record.auto_.code);
        out.push_back(fmt::format("{}:{}", p.package.check_sum, fmt::join(autos, ",")));
    }
    return fmt::format("{}", fmt::join(out, " "));
}

// "code|name|machines" of each client.
inline std::string codes(const std::vector<models::clients::Client>& clients) {
    std::vector<std::string> out;
    for (const auto& c : clients)
        out.push_back(fmt::format("{}|{}|{}", c.code, c.name, c.device.size()));
    return fmt::format("{}", fmt::join(out, ", "));
}

// Only the alternatives the tests compare get readable text; any other alternative falls back to
// "#" and its variant index, so it still shows on the timeline, though only as a number.
inline std::string describe(const menus::MainScreenMsg& msg) {
    if (auto* m = std::get_if<menus::main_screen::SetAutos>(&msg))
        return "SetAutos " + codes(m->autos);
    if (auto* m = std::get_if<menus::main_screen::Search>(&msg)) return "Search " + m->text;
    return fmt::format("#{}", msg.index());
}

inline std::string describe(const headers::MainScreenHeaderMsg& msg) {
    namespace h = headers::main_screen_header;
    if (auto* m = std::get_if<h::SetClientName>(&msg)) return "SetClientName " + m->name;
    if (auto* m = std::get_if<h::Activate>(&msg))
        return fmt::format("Activate {}", m->language.code());
    if (std::holds_alternative<h::Retranslate>(msg)) return "Retranslate";
    if (auto* m = std::get_if<h::SetDarkMode>(&msg)) return fmt::format("SetDarkMode {}", m->dark);
    if (auto* m = std::get_if<h::SetBusy>(&msg)) return fmt::format("SetBusy {}", m->busy);
    return fmt::format("#{}", msg.index());
}

inline std::string describe(const menus::ClientSelectionMsg& msg) {
    if (std::holds_alternative<menus::client_selection::FocusFirstClient>(msg))
        return "FocusFirstClient";
    if (auto* m = std::get_if<menus::client_selection::SetClients>(&msg)) {
        std::vector<std::string> labels;
        // Each client key is written as number:label:machine count, e.g. "1:1 - Elektro Nord:2".
        for (const auto& [key, machines] : m->clients)
            labels.push_back(fmt::format("{}:{}:{}", key.number, key.label, machines.size()));
        return fmt::format("SetClients [{}]", fmt::join(labels, ", "));
    }
    return fmt::format("#{}", msg.index());
}

inline std::string describe(const headers::ClientHeaderMsg& msg) {
    namespace h = headers::client_header;
    if (auto* m = std::get_if<h::SetBusy>(&msg)) return fmt::format("SetBusy {}", m->busy);
    if (auto* m = std::get_if<h::SetSerialPorts>(&msg)) {
        std::vector<std::string> ports;
        for (const auto& p : m->ports) ports.push_back(p.name + "|" + p.path);
        std::string busy;
        // Busy ports follow the bracketed list, each as " busy <port>", so no ports and two busy
        // ones read "SetSerialPorts [] busy COM3 busy COM7".
        for (const auto& port : m->busy) busy += " busy " + port;
        return fmt::format("SetSerialPorts [{}]{}", fmt::join(ports, ", "), busy);
    }
    if (std::holds_alternative<h::RefreshBusy>(msg)) return "RefreshBusy";
    if (auto* m = std::get_if<h::Activate>(&msg))
        return fmt::format("Activate {}", m->language.code());
    if (auto* m = std::get_if<h::SetDownloadState>(&msg))
        return fmt::format("SetDownloadState {} {}", m->success, m->single_memory);
    if (auto* m = std::get_if<h::SetDarkMode>(&msg)) return fmt::format("SetDarkMode {}", m->dark);
    return fmt::format("#{}", msg.index());
}

// Any request that is not DownloadClients is written as "ScanPorts".
inline std::string describe(const app::WorkerMsg& msg) {
    if (auto* m = std::get_if<app::worker::DownloadClients>(&msg))
        return "DownloadClients " + m->port;
    return "ScanPorts";
}

// SetAutos shows each package as check sum "x" record count, so a package with check sum 5 and
// three records reads "5x3".
inline std::string describe(const app::AppMsg& msg) {
    if (auto* m = std::get_if<app::ShowClient>(&msg)) return fmt::format("ShowClient {}", m->show);
    if (std::holds_alternative<app::ExportCsv>(msg)) return "ExportCsv";
    if (std::holds_alternative<app::ExportPdf>(msg)) return "ExportPdf";
    if (auto* m = std::get_if<app::SaveClientTo>(&msg)) return "SaveClientTo " + m->path.string();
    if (auto* m = std::get_if<app::SetAutos>(&msg)) {
        std::vector<std::string> sizes;
        for (const auto& p : m->packages)
            sizes.push_back(fmt::format("{}x{}", p.package.check_sum, p.package.package.size()));
        return fmt::format("SetAutos [{}]", fmt::join(sizes, " "));
    }
    if (auto* m = std::get_if<app::ClientFileOpened>(&msg))
        return fmt::format("ClientFileOpened {} {}", m->label,
                           m->machines ? fmt::format("{} machines", m->machines->size()) : "None");
    if (auto* m = std::get_if<app::SelectClient>(&msg))
        return fmt::format("SelectClient {} {}", m->label,
                           m->devices ? fmt::format("{} machines", m->devices->size()) : "None");
    return fmt::format("#{}", msg.index());
}

// The worker's requests as lines of a timeline.
class TimelineWorker : public app::Worker {
  public:
    explicit TimelineWorker(component::Sender<std::string> line) : line_(std::move(line)) {}
    // The request is only recorded; nothing here opens or scans a port.
    void send(app::WorkerMsg request) override { line_.emit("Worker " + describe(request)); }

  private:
    component::Sender<std::string> line_;
};

// Everything the root's update sends, in one order, and the messages to itself kept as well.
struct RootHarness {
    RecordingReceiver<std::string> timeline;
    RecordingReceiver<app::AppMsg> self;
    RecordedEffects effects;
    // Declared after timeline because members are initialized in declaration order, so timeline
    // exists before its sender is taken here.
    TimelineWorker worker{timeline.sender()};
    app::AppChildren children;
    app::AppModel model = app::AppModel::create();
    // What the last report settings window was given to send the root's ExportPdf.
    dialogs::SendExportPdf export_pdf;
    platform::Clock* report_clock = nullptr;  // the clock the report settings window was given

    // Each child sender turns its message into "<prefix> <describe(msg)>" and emits it on the
    // shared timeline, so the lines of all children interleave in the order they were sent.
    template <class Msg>
    component::Sender<Msg> line_sender(std::string prefix) {
        return component::forward<Msg>(timeline.sender(),
                                       [prefix](Msg m) { return prefix + " " + describe(m); });
    }

    RootHarness() {
        children.worker = &worker;
        children.main_screen = line_sender<menus::MainScreenMsg>("MainScreen");
        children.main_screen_header = line_sender<headers::MainScreenHeaderMsg>("MainScreenHeader");
        children.client_selection = line_sender<menus::ClientSelectionMsg>("ClientSelection");
        children.client_header = line_sender<headers::ClientHeaderMsg>("ClientHeader");
        // The report settings window is not opened. Its arguments become one timeline line, and
        // the clock and the export callback are kept so a test can check which clock was passed
        // and can call the callback as the window would.
        children.report_settings = [this](const models::autos::AutoWrapper& test,
                                          const models::clients::Client& client, bool verbose,
                                          platform::Clock& clock, dialogs::SendExportPdf send) {
            report_clock = &clock;
            timeline.sender().emit(
                fmt::format("ReportSettings {} for {}|{}|{} machines, verbose {}", test.auto_.code,
                            client.code, client.name, client.device.size(), verbose));
            export_pdf = std::move(send);
        };
    }

    // A fresh context for each update: messages to itself go to the self recorder, while the
    // children and the recorded effects are shared across updates.
    component::Context<app::AppModel> context() {
        return {self.sender(), {}, children, effects.effects()};
    }

    // Runs one message; the root's messages to itself go onto the timeline too and, with
    // `follow`, are run after it, as the main loop would.
    bool run(app::AppMsg msg, bool follow = true) {
        auto ctx = context();
        const bool result = model.update(std::move(msg), ctx);
        // Pumping after the update places the root's self messages after the update's own lines,
        // and runs them as later updates when follow is set.
        pump(follow);
        return result;
    }

    // The messages sent to the root from outside an update (a dialog's answer), handled or not.
    void pump(bool follow = true) {
        // When following, each nested run pumps again, so follow-up messages of one self message
        // are handled before the next message of this batch.
        for (auto& sent : self.take()) {
            timeline.sender().emit("Self " + describe(sent));
            if (follow) run(std::move(sent), follow);
        }
    }

    // Everything sent since the last call; messages to the root still waiting are listed too.
    std::vector<std::string> sent() {
        // pump(false) lists pending self messages without running them, so reading the timeline
        // never changes the model.
        pump(false);
        return timeline.take();
    }
};

// The simulator's default auto-test packages as records.
inline std::vector<models::autos::PackageHolder> default_auto_packages() {
    std::vector<models::autos::PackageHolder> out;
    // value() throws if a simulator package fails to parse, so a bad package stops the test
    // instead of being skipped.
    for (const auto& text : tester_sim::default_packages().test_results)
        out.push_back(models::autos::read_package(text).value());
    return out;
}

}  // namespace tvk310_exporter::test
