/*
 * Checks that the simulators started outside the process are exactly the ones the case asks for,
 * enters their ports in the registry's SERIALCOMM list, and reads back what each received from
 * files in the TVK_SIM_RECORD folder. require() keeps the name of each value it adds, and stop()
 * deletes those values; it runs from the fixture's TearDown and again from the destructor.
 */
#pragma once
// The Windows side of support/sim_test.hpp: the simulators scripts/check-windows started for
// this case, their ports in the registry's SERIALCOMM list (Wine lists no dosdevices link there),
// and what each has received.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/windows/win_text.hpp"
#include "support/files.hpp"

namespace tvk310_exporter::test {

// Parses "COM3=quiet,COM4=silent" into {COM3: quiet, COM4: silent}. An item without '=' is
// skipped, a repeated port keeps its last mode, and an unset variable gives an empty map.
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

class SimTesters {
  public:
    ~SimTesters() { stop(); }

    void require(const SimPorts& wanted) {
        // ASSERT_EQ returns from require() on failure, so a mismatch leaves the registry
        // untouched.
        ASSERT_EQ(sim_ports_from_environment(), wanted)
            << "run by scripts/check-windows, which starts these simulators for this case";
        HKEY key = nullptr;
        // The key is volatile, so it is not kept across a restart of the system.
        ASSERT_EQ(
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr,
                            REG_OPTION_VOLATILE, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
        for (const auto& [port, mode] : wanted) {
            // For COM3 the value "\Device\TvkSimCOM3" holds "COM3". The size counts the closing
            // null: (4 + 1) × 2 = 10 bytes.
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

    // The simulator writes its record every 200 ms.
    std::string received(const std::string& port, std::size_t at_least) const {
        const char* folder = std::getenv("TVK_SIM_RECORD");
        // Without the variable, this marker text is returned in place of the bytes.
        if (folder == nullptr) return "(no TVK_SIM_RECORD)";
        // "COM3.bin" would name the port itself: DOS device names are reserved in every folder.
        const auto path = std::filesystem::path(folder) / ("received_" + port + ".bin");
        std::string got;
        for (int i = 0; i < 100; ++i) {
            got = read_file(path);
            if (got.size() >= at_least) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return got;
    }

    void stop() {
        HKEY key = nullptr;
        // Does nothing when no value was registered or the key cannot be opened. After a full pass
        // the list is cleared, so the destructor's second call does nothing.
        if (registered_.empty() ||
            RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, KEY_ALL_ACCESS,
                          &key) != ERROR_SUCCESS)
            return;
        for (const auto& name : registered_) RegDeleteValueW(key, name.c_str());
        RegCloseKey(key);
        registered_.clear();
    }

  private:
    std::vector<std::wstring> registered_;
};

}  // namespace tvk310_exporter::test
