#pragma once
// What the Windows tests share. They run under Wine against simulated testers, which a Windows
// program cannot start (they sit on Linux pseudo-terminals): scripts/check-windows starts them on
// the Linux side for each case, as its case table says, links the prefix's dosdevices/comN to
// each, and tells the case through the environment:
//   TVK_SIM_PORTS   "COM3=plain,COM5=silent": the ports linked, each with the name of the
//                   simulator mode behind it (the script's mode table gives the options)
//   TVK_SIM_RECORD  a folder holding received_<port>.bin, every byte that simulator has received
//                   ("COM3.bin" alone would name the port itself: DOS device names are reserved
//                   in every folder)
// A case names the simulators it needs with SimCase::require(); run without them, or with
// others, it fails and says how it must be run.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/win_text.hpp"
#include "support/box_recorder.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::test {

using SimPorts = std::map<std::string, std::string>;  // port name -> mode

inline SimPorts sim_ports_from_environment() {
    SimPorts ports;
    const char* raw = std::getenv("TVK_SIM_PORTS");
    std::stringstream list(raw != nullptr ? raw : "");
    for (std::string item; std::getline(list, item, ',');) {
        auto eq = item.find('=');
        if (eq != std::string::npos) ports[item.substr(0, eq)] = item.substr(eq + 1);
    }
    return ports;
}

// The ports a case was started with, entered in the registry's SERIALCOMM list for its lifetime
// (Wine lists no dosdevices link there), and what each simulator has received.
class SimCase : public ::testing::Test {
  protected:
    void require(const SimPorts& wanted) {
        ASSERT_EQ(sim_ports_from_environment(), wanted)
            << "run by scripts/check-windows, which starts these simulators for this case";
        HKEY key = nullptr;
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        for (const auto& [port, mode] : wanted) {
            std::wstring name = L"\\Device\\TvkSim" + platform::win::widen(port);
            std::wstring data = platform::win::widen(port);
            ASSERT_EQ(RegSetValueExW(key, name.c_str(), 0, REG_SZ,
                                     reinterpret_cast<const BYTE*>(data.c_str()),
                                     static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
                      ERROR_SUCCESS);
            registered_.push_back(name);
        }
        RegCloseKey(key);
    }

    void TearDown() override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_ALL_ACCESS,
                          &key) != ERROR_SUCCESS)
            return;
        for (const auto& name : registered_) RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
    }

    // Every byte the simulator on `port` received, once at least `at_least` bytes are there (the
    // simulator writes its record every 200 ms) or two seconds have passed.
    static std::string received(const std::string& port, std::size_t at_least = 1) {
        const char* folder = std::getenv("TVK_SIM_RECORD");
        if (folder == nullptr) return "(no TVK_SIM_RECORD)";
        const auto path = std::filesystem::path(folder) / ("received_" + port + ".bin");
        std::string got;
        for (int i = 0; i < 100; ++i) {
            got = read_file(path);
            if (got.size() >= at_least) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return got;
    }

  private:
    std::vector<std::wstring> registered_;
};

inline std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

}  // namespace tvk310_exporter::test
