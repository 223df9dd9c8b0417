#pragma once
// A row of the step list and of the one-row table of the selected step.
#include <cstdint>
#include <optional>
#include <string>

#include "convert/converted.hpp"
#include "glib/row_type.hpp"

namespace tvk310_exporter::glib {

// The facts of one step's measurement that a step row carries.
struct StepRowState {
    std::string measurement_timestamp;  // shown unchanged
    std::int64_t measurement = 0;
    std::optional<bool> passed;  // colours the status when known
};

// The GType "QZ4400StepRowObject", registered on the first call.
GType register_step_row_type();

class StepRowObject : public RowObject {
  public:
    using Props = step_row::Props;
    static GType get_base_type() { return register_step_row_type(); }
    static Glib::RefPtr<StepRowObject> create(const std::string& id, const std::string& standard,
                                              const std::string& function,
                                              const std::string& status, std::uint64_t index,
                                              const StepRowState& state, std::uint64_t hash);
    // The selected step: index, measurement and hash 0.
    static Glib::RefPtr<StepRowObject> from_measurement(const std::string& id,
                                                        const convert::Measurement& step);

  private:
    explicit StepRowObject(GObject* castitem) : RowObject(castitem) {}
    template <class T>
    friend Glib::ObjectBase* wrap_row(GObject*);
};

}  // namespace tvk310_exporter::glib
