// The simulated tester as a program: run it, then start the application (or anything that
// opens "COMn" through the serial layer) with the same data folder.
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/data_dir.hpp"
#include "tester_sim/simulator.hpp"

namespace sim = tvk310_exporter::tester_sim;

namespace {

// Printed only for --help or -h.
constexpr const char* HELP = R"(Usage: tester_sim [options]

Plays the tester on a pseudo-terminal linked as COMn in DATA/ports, where the
application's serial layer looks for COM names. Stop it with Ctrl-C.

  --port NAME          port name to link (default COM1)
  --data-dir DATA      the application's data folder (default:
                       $XDG_DATA_HOME/SW-TVK-310, else ~/.local/share/SW-TVK-310)
  --model TEXT         model name of the built-in identity (default TVK-310)
  --serial TEXT        serial number of the built-in identity (default 31000042)
  --identity FILE      identity packages instead of the built-in one
  --test-results FILE  test-result packages instead of the built-in ones
  --clients FILE       client packages instead of the built-in ones
                       (a FILE holds one package object {"Package": ...} or an array
                       of them; each is sent pretty-printed; a FILE that is no JSON is
                       sent as it stands; each option may be given more than once,
                       the packages of its files in order)
  --silent             send nothing at all, answer nothing
  --no-greeting        do not talk by itself when the port is opened
  --reply-delay MS     wait before the first byte of a reply
  --chunk BYTES        send replies in chunks of this size ...
  --pause MS           ... with this pause between them (and between the texts
                       of a flood)
  --after-end TEXT     send TEXT right after the end byte 0x04
  --invalid-utf8       put invalid UTF-8 into the first string of each reply
  --flood              answer a command with text that never ends (no 0x04)
  --flood-text TEXT    ... made of TEXT again and again (default: GPS lines)
  --vanish-after BYTES disappear after this many bytes of a reply
  --vanish-in-reply N  ... of the N-th reply, counted from 0 (default 0)
  --keep-sending       go on with a reply (or a flood) under way when the port is
                       closed and opened again, without greeting that opening
                       (a tester whose reply the program's end cut off)
  --record FILE        append every byte received to FILE
  --help               this text

With a ports folder in the data folder, only its links count as COM ports: remove
DATA/ports to use real adapters again.
)";

// Parses with exceptions off: text that is not JSON becomes one package as it stands; an array
// gives one package per element; anything else gives one package; parsed packages are re-dumped
// compactly. A file that cannot be opened throws, and main reports it and exits with 2.
std::vector<std::string> read_packages(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::stringstream text;
    text << in.rdbuf();
    auto value = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    std::vector<std::string> out;
    if (value.is_discarded())
        out.push_back(text.str());
    else if (value.is_array())
        for (const auto& p : value) out.push_back(p.dump());
    else
        out.push_back(value.dump());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string port = "COM1", model = "TVK-310", serial = "31000042", record;
    std::filesystem::path data_dir;
    std::vector<std::string> identity, tests, clients;
    sim::Behaviour behaviour;
    try {
        for (int i = 1; i < argc; ++i) {
            std::string arg = argv[i];
            // Takes the option's value by advancing i, so the loop skips it; an option given last
            // with no value throws.
            auto value = [&]() -> std::string {
                if (i + 1 >= argc) throw std::runtime_error(arg + " needs a value");
                return argv[++i];
            };
            // Returns at once, before any simulator is created; options after it are not looked
            // at.
            if (arg == "--help" || arg == "-h") {
                std::fputs(HELP, stdout);
                return 0;
            } else if (arg == "--port")
                port = value();
            else if (arg == "--data-dir")
                data_dir = value();
            else if (arg == "--model")
                model = value();
            else if (arg == "--serial")
                serial = value();
            else if (arg == "--identity")
                identity.push_back(value());
            else if (arg == "--test-results")
                tests.push_back(value());
            else if (arg == "--clients")
                clients.push_back(value());
            else if (arg == "--silent")
                behaviour.silent = true;
            else if (arg == "--no-greeting")
                behaviour.greet = false;
            else if (arg == "--reply-delay")
                behaviour.reply_delay = std::chrono::milliseconds(std::stoul(value()));
            else if (arg == "--chunk")
                behaviour.chunk_size = std::stoul(value());
            else if (arg == "--pause")
                behaviour.pause = std::chrono::milliseconds(std::stoul(value()));
            else if (arg == "--after-end")
                behaviour.after_end = value();
            else if (arg == "--invalid-utf8")
                behaviour.invalid_utf8 = true;
            else if (arg == "--flood")
                behaviour.flood = true;
            else if (arg == "--flood-text")
                behaviour.flood_text = value();
            else if (arg == "--vanish-after")
                behaviour.vanish_after = std::stoul(value());
            else if (arg == "--vanish-in-reply")
                behaviour.vanish_in_reply = std::stoul(value());
            else if (arg == "--keep-sending")
                behaviour.keep_sending = true;
            else if (arg == "--record")
                record = value();
            else
                throw std::runtime_error("unknown option " + arg + " (see --help)");
        }
        // The built-in set uses the chosen model and serial, but a file option for a category
        // replaces that whole category.
        sim::Packages packages = sim::default_packages(model, serial);
        // With no files the category keeps its built-in packages; otherwise it is cleared and
        // filled from the files in the order given, so files never mix with built-in packages.
        auto read_all = [](const std::vector<std::string>& files, std::vector<std::string>& into) {
            if (files.empty()) return;
            into.clear();
            for (const auto& f : files)
                for (auto& p : read_packages(f)) into.push_back(std::move(p));
        };
        read_all(identity, packages.identity);
        read_all(tests, packages.test_results);
        read_all(clients, packages.clients);
        if (data_dir.empty()) data_dir = tvk310_exporter::platform::app_data_dir();

        // Blocking SIGINT and SIGTERM in this thread before the simulator's thread is created
        // makes that thread inherit the mask, so the signals stay pending for sigtimedwait below
        // instead of ending the process or going to the other thread.
        sigset_t signals;
        sigemptyset(&signals);
        sigaddset(&signals, SIGINT);
        sigaddset(&signals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &signals, nullptr);  // before the simulator's thread starts

        sim::SimulatedTester tester(data_dir / "ports", port, std::move(packages), behaviour);
        std::printf("%s -> %s (link %s)\n", port.c_str(), tester.device().c_str(),
                    tester.link().c_str());
        std::fflush(stdout);

        // Counts of bytes already appended to the record file and commands already printed, so
        // each pass writes only what is new.
        std::size_t recorded = 0;
        std::size_t commands_shown = 0;
        for (;;) {
            timespec wait{0, 200'000'000};
            // Returns the signal number on Ctrl-C or SIGTERM, or −1 when the 200 ms pass ends with
            // no signal.
            int sig = sigtimedwait(&signals, nullptr, &wait);
            auto commands = tester.commands();
            for (; commands_shown < commands.size(); ++commands_shown)
                std::printf("received: %s\n", commands[commands_shown].c_str());
            std::fflush(stdout);
            // Appends only the bytes past the last written count, opening the file in append mode
            // each pass, so the file grows with what the simulator receives.
            if (!record.empty()) {
                std::string bytes = tester.received();
                if (bytes.size() > recorded) {
                    std::ofstream(record, std::ios::binary | std::ios::app)
                        .write(bytes.data() + recorded, static_cast<long>(bytes.size() - recorded));
                    recorded = bytes.size();
                }
            }
            // The check comes after printing and recording, so the final pass's commands and bytes
            // are still written before the loop ends.
            if (sig > 0) break;
            if (tester.vanished()) {
                std::printf("vanished; the link %s is left dangling\n", tester.link().c_str());
                break;
            }
        }
    } catch (const std::exception& e) {
        // Unknown options, missing values, unreadable files and non-numeric values passed to
        // std::stoul all end up here, with exit status 2.
        std::fprintf(stderr, "tester_sim: %s\n", e.what());
        return 2;
    }
    return 0;
}
