#pragma once
// Recorders for the effects an update step uses: they keep what was asked and answer as the test
// says. `RecordedEffects::effects()` is the bundle to put into a component's context.
// The files and the language are recorded and then done for real, so a test can also read back
// what was written and see texts in the language switched to.
#include <chrono>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "component/effects.hpp"

namespace tvk310_exporter::test {

// Keeps each request with its callback until the test answers it, oldest first.
class RecordingFileChooser : public platform::FileChooser {
  public:
    void choose(platform::ChooserRequest request, platform::ChooserCallback on_answer) override {
        requests.push_back(request);
        pending_.push_back(std::move(on_answer));
    }
    std::size_t pending() const { return pending_.size(); }

    // Answers the oldest open request; throws when none is open.
    void answer(platform::ChooserAnswer answer) {
        if (pending_.empty()) throw std::logic_error("no file chooser is open");
        auto callback = std::move(pending_.front());
        pending_.pop_front();
        callback(std::move(answer));
    }
    void accept(const std::filesystem::path& path) {
        answer({platform::ChooserResponse::Accept,
                platform::ChosenFile{"file://" + path.string(), path}});
    }
    void cancel() { answer({platform::ChooserResponse::Cancel, std::nullopt}); }

    std::vector<platform::ChooserRequest> requests;

  private:
    std::deque<platform::ChooserCallback> pending_;
};

// Any thread: the worker raises boxes too.
class RecordingWarningBox : public platform::WarningBox {
  public:
    void show(const std::string& text) override {
        std::lock_guard lock(mutex_);
        texts_.push_back(text);
    }
    std::vector<std::string> texts() const {
        std::lock_guard lock(mutex_);
        return texts_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> texts_;
};

// Records the files and the threads that asked; opens nothing. `failure`, when set, is returned
// as the system's text.
class RecordingOpener : public platform::Opener {
  public:
    std::expected<void, std::string> open(const std::filesystem::path& file) override {
        std::lock_guard lock(mutex_);
        opened_.push_back(file);
        threads_.push_back(std::this_thread::get_id());
        if (failure) return std::unexpected(*failure);
        return {};
    }
    std::vector<std::filesystem::path> opened() const {
        std::lock_guard lock(mutex_);
        return opened_;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }
    // The files opened once `count` have been, or what there is after `limit`.
    std::vector<std::filesystem::path> wait_for(
        std::size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (opened().size() < count && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return opened();
    }
    std::optional<std::string> failure;

  private:
    mutable std::mutex mutex_;
    std::vector<std::filesystem::path> opened_;
    std::vector<std::thread::id> threads_;
};

// Stands still at `time` until the test moves it.
class FixedClock : public platform::Clock {
  public:
    std::chrono::system_clock::time_point now() override { return time; }
    // Seconds since 1970, UTC.
    void set_seconds(std::int64_t seconds) {
        time = std::chrono::system_clock::time_point(std::chrono::seconds(seconds));
    }
    std::chrono::system_clock::time_point time{};
};

// Keeps each whole write, target and content in the order asked, then writes to the disk.
class RecordingFiles : public platform::Files {
  public:
    struct Write {
        std::filesystem::path target;
        std::string content;
        friend bool operator==(const Write&, const Write&) = default;
        friend void PrintTo(const Write& w, std::ostream* os) {
            *os << w.target << " (" << w.content.size() << " bytes)";
        }
    };
    std::expected<void, std::string> write(const std::filesystem::path& target,
                                           std::string_view content) override {
        {
            std::lock_guard lock(mutex_);
            writes_.push_back({target, std::string(content)});
        }
        return disk_.write(target, content);
    }
    std::expected<std::string, std::string> read(const std::filesystem::path& path) override {
        {
            std::lock_guard lock(mutex_);
            reads_.push_back(path);
        }
        return disk_.read(path);
    }
    // The targets written since the last take, in order, and forgets them.
    std::vector<std::filesystem::path> take_written() {
        std::lock_guard lock(mutex_);
        std::vector<std::filesystem::path> targets;
        for (auto& w : writes_) targets.push_back(std::move(w.target));
        writes_.clear();
        return targets;
    }
    std::vector<Write> writes() const {
        std::lock_guard lock(mutex_);
        return writes_;
    }
    std::vector<std::filesystem::path> reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Write> writes_;
    std::vector<std::filesystem::path> reads_;
    platform::DiskFiles disk_;
};

// Keeps each switch, then switches the process.
class RecordingLanguage : public component::LanguageSwitch {
  public:
    void set_language(lang::Language language) override {
        switched.push_back(language);
        process_.set_language(language);
    }
    std::vector<lang::Language> switched;

  private:
    component::ProcessLanguage process_;
};

struct RecordedEffects {
    RecordingFileChooser file_chooser;
    // Shared with the threads that open files, which raise a box when they cannot.
    std::shared_ptr<RecordingWarningBox> shared_warning_box =
        std::make_shared<RecordingWarningBox>();
    RecordingWarningBox& warning_box = *shared_warning_box;
    // Shared with the threads that open files, which may outlive the recorders.
    std::shared_ptr<RecordingOpener> shared_opener = std::make_shared<RecordingOpener>();
    RecordingOpener& opener = *shared_opener;
    FixedClock clock;
    // Shared with the thread that stores a chosen logo, which may outlive the recorders.
    std::shared_ptr<RecordingFiles> shared_files = std::make_shared<RecordingFiles>();
    RecordingFiles& files = *shared_files;
    RecordingLanguage language;
    component::Effects effects() {
        return {file_chooser, shared_warning_box, shared_opener, clock, shared_files, language};
    }
};

}  // namespace tvk310_exporter::test
