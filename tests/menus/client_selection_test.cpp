// The client selection screen's update step without a display: the client list, its search, a
// double click on a sorted or filtered list, and positions past the end.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lang/lookup.hpp"
#include "menus/client_selection.hpp"
#include "menus/update_harness.hpp"
#include "state/state.hpp"
#include "support/capture_sink.hpp"

namespace tvk310_exporter::menus {
namespace {

namespace cs = client_selection;
using models::clients::Device;
using selection::ClientKey;
using Harness = test::UpdateHarness<ClientSelection>;
// Written out, not taken from log/targets.hpp: a changed target must fail here.
constexpr const char* CLIENT_SELECTION_TARGET = "tvk310_exporter::menus::client_selection";

Device machine(std::string code) {
    Device d;
    d.code = std::move(code);
    return d;
}

selection::ClientMap client_map() {
    return {{{-1, "Default client"}, {}},
            {{1, "1 - Elektro Nord"}, {machine("M-100"), machine("M-101")}},
            {{2, "2 - Werkstatt Süd"}, {machine("M-200")}},
            {{5, "5 - Smith & Sons"}, {machine("S-5")}}};
}

class ClientSelectionUpdate : public ::testing::Test {
  protected:
    void SetUp() override {
        lang::set_translations_for_testing({{"DEFAULT_CLIENT", "Default client"}});
        state::SELECTED_CLIENT().set("");
    }
    std::vector<std::string> labels(const std::vector<ClientKey>& keys) {
        std::vector<std::string> out;
        for (const auto& k : keys) out.push_back(k.label);
        return out;
    }
    Harness h{ClientSelection{}};
};

TEST_F(ClientSelectionUpdate, NewClientsAreFilteredByTheSearchTextTheyFind) {
    test::ScopedCapture log;
    h.send(cs::Search{"SMITH"});
    EXPECT_TRUE(h.model.filtered_keys.empty());
    EXPECT_FALSE(h.model.changes.changed(ClientSelection::CLIENT_ROWS))
        << "no client list yet: nothing to show";
    h.self.take();
    h.send(cs::SetClients{client_map()});
    EXPECT_EQ(log->messages(CLIENT_SELECTION_TARGET, spdlog::level::debug),
              std::vector<std::string>{"Received 4 clients."});
    EXPECT_EQ(labels(h.model.client_keys),
              (std::vector<std::string>{"Default client", "1 - Elektro Nord", "2 - Werkstatt Süd",
                                        "5 - Smith & Sons"}));
    EXPECT_EQ(labels(h.model.filtered_keys), std::vector<std::string>{"5 - Smith & Sons"});
    EXPECT_EQ(h.model.search_text, "SMITH");
    EXPECT_TRUE(h.model.changes.changed(ClientSelection::CLIENT_ROWS));
    EXPECT_EQ(test::only<cs::Refresh>(h.self.take()).size(), 1u);
    EXPECT_TRUE(h.out.take().empty());
}

TEST_F(ClientSelectionUpdate, ClientsThatArriveDuringAFruitlessSearchAreShownWhenItIsCleared) {
    h.send(cs::Search{"nobody"});
    h.send(cs::SetClients{client_map()});  // matches nothing: the rows stay as they were
    EXPECT_TRUE(h.model.filtered_keys.empty());
    EXPECT_FALSE(h.model.changes.changed(ClientSelection::CLIENT_ROWS));
    h.send(cs::Search{""});
    EXPECT_EQ(h.model.filtered_keys.size(), 4u);
    EXPECT_TRUE(h.model.changes.changed(ClientSelection::CLIENT_ROWS))
        << "the cleared search must reach the list";
}

TEST_F(ClientSelectionUpdate, SearchIgnoresCaseAndKeepsOrder) {
    h.send(cs::SetClients{client_map()});
    struct Case {
        std::string text;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {"", {"Default client", "1 - Elektro Nord", "2 - Werkstatt Süd", "5 - Smith & Sons"}},
        {"e", {"Default client", "1 - Elektro Nord", "2 - Werkstatt Süd"}},
        {"SÜD", {"2 - Werkstatt Süd"}},
        {" - ", {"1 - Elektro Nord", "2 - Werkstatt Süd", "5 - Smith & Sons"}},
        {"zz", {}},
    };
    for (const Case& c : cases) {
        h.send(cs::Search{c.text});
        EXPECT_EQ(labels(h.model.filtered_keys), c.shown) << c.text;
        EXPECT_EQ(h.model.search_text, c.text);
    }
}

TEST_F(ClientSelectionUpdate, DoubleClickOnAFilteredListOpensTheClickedClient) {
    test::ScopedCapture log;
    h.send(cs::SetClients{client_map()});
    h.send(cs::Search{"smith"});
    h.self.take();
    // The click handler stores the label and sends the shown position, 0.
    state::SELECTED_CLIENT().set("5 - Smith & Sons");
    h.send(cs::SelectClient{0});
    h.send(cs::OpenSelectedClient{});
    h.run_own();
    EXPECT_EQ(h.model.selected_index, 0u);
    auto sent = h.out.take();
    ASSERT_EQ(sent.size(), 2u);
    // The position reads the whole map: the devices named first are another client's...
    auto devices = std::get<cs::out::SetClientDevices>(sent[0]);
    EXPECT_EQ(devices.label, "Default client");
    // ...and the client opened is the one clicked, found by its label.
    auto opened = std::get<cs::out::SelectClient>(sent[1]);
    EXPECT_EQ(opened.label, "5 - Smith & Sons");
    ASSERT_TRUE(opened.devices);
    EXPECT_EQ(opened.devices->at(0).code, "S-5");
    EXPECT_EQ(log->messages(CLIENT_SELECTION_TARGET, spdlog::level::info),
              std::vector<std::string>{"Client has been set to 5 - Smith & Sons"});
}

TEST_F(ClientSelectionUpdate, LabelsNotAmongTheClientsAndPositionsPastTheEnd) {
    test::ScopedCapture log;
    h.send(cs::SetClients{client_map()});
    h.self.take();

    // Nothing stored: the default client, found by its translated label.
    h.send(cs::OpenSelectedClient{});
    auto own = test::only<cs::LoadClient>(h.self.take());
    ASSERT_EQ(own.size(), 1u);
    EXPECT_EQ(own[0].position, 0u);

    state::SELECTED_CLIENT().set("9 - \"Gone\"\n");
    h.send(cs::OpenSelectedClient{});
    EXPECT_TRUE(h.self.take().empty());
    EXPECT_TRUE(h.out.take().empty());
    EXPECT_EQ(log->messages(CLIENT_SELECTION_TARGET, spdlog::level::err),
              std::vector<std::string>{R"(Client "9 - \"Gone\"\n" wasn't found!)"});

    h.send(cs::SelectClient{4});  // past the end: nothing to name
    EXPECT_TRUE(h.out.take().empty());
    EXPECT_EQ(h.model.selected_index, 4u);
    h.send(cs::LoadClient{4});
    auto sent = test::only<cs::out::SelectClient>(h.out.take());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].label, "Default client");
    EXPECT_FALSE(sent[0].devices);
}

// The focus is the view's to move: the message only marks the next pass, after the rows that
// pass builds, and leaves the list and the selection as they are.
TEST_F(ClientSelectionUpdate, FocusFirstClientMarksTheNextPassOnly) {
    h.send(cs::SetClients{client_map()});
    h.send(cs::SelectClient{2});
    h.run_own();
    h.out.take();
    h.model.changes.reset();
    const ClientSelection before = h.model;
    h.send(cs::FocusFirstClient{});
    EXPECT_EQ(h.model.changes.bits(), ClientSelection::FIRST_FOCUS);
    EXPECT_EQ(h.model.filtered_keys, before.filtered_keys);
    EXPECT_EQ(h.model.selected_index, before.selected_index);
    EXPECT_TRUE(h.self.take().empty());
    EXPECT_TRUE(h.out.take().empty());
}

TEST_F(ClientSelectionUpdate, LoadAsksForTheFileDialogAndRefreshChangesNothing) {
    test::ScopedCapture log;
    h.send(cs::SetClients{client_map()});
    const ClientSelection before = h.model;
    h.send(cs::Refresh{});
    EXPECT_EQ(h.model.filtered_keys, before.filtered_keys);
    EXPECT_EQ(h.model.clients, before.clients);
    h.send(cs::OpenFile{});
    EXPECT_EQ(test::only<cs::out::OpenClientDialog>(h.out.take()).size(), 1u);
    auto debug = log->messages(CLIENT_SELECTION_TARGET, spdlog::level::debug);
    EXPECT_EQ(debug.back(), "Loading client...");
}

}  // namespace
}  // namespace tvk310_exporter::menus
