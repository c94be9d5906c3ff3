#include "window/vudurez.h"

#include "section/analysis.h"
#include "section/result_text.h"
#include "window/field_text.h"

#include <utility>

namespace tramvelo {

Vudurez::Vudurez(FormView& view, std::filesystem::path file)
    : view_(view), file_(std::move(file)) {}

SectionInputs Vudurez::inputs() const noexcept {
    return {values_.b.value_or(0), values_.d.value_or(0), values_.As.value_or(0),
            values_.fy.value_or(0), values_.fc.value_or(0)};
}

std::optional<double>& Vudurez::valueOf(Field field) noexcept {
    switch (field) {
    case Field::Text1:
        return values_.b;
    case Field::Text2:
        return values_.d;
    case Field::Text3:
        return values_.As;
    case Field::Text4:
        return values_.fy;
    case Field::Text5:
        break;
    }
    return values_.fc;
}

std::optional<FileError> Vudurez::load() {
    auto read = bacaData(file_);
    if (auto* error = std::get_if<FileError>(&read)) {
        failure_ = std::move(*error);
        return failure_;
    }
    values_ = std::get<ParamValues>(read);

    loading_ = true;
    // Each placement changes the field's text and so runs its change handling, which may
    // already recalculate with the later fields still holding the file's values.
    for (Field field : kFields) {
        const std::optional<double>& v = valueOf(field);
        view_.setFieldText(field, v ? formatPlainNumber(*v) : std::string());
        if (failure_) {
            break;
        }
    }
    if (!failure_) {
        Hitung();
    }
    loading_ = false;
    return failure_;
}

void Vudurez::fieldChanged(Field field) {
    if (failure_) {
        return;
    }
    const double v = readLeadingNumber(view_.fieldText(field));
    valueOf(field) = v;
    if (v != 0) {
        Hitung();
    }
}

void Vudurez::Hitung() {
    if (failure_) {
        return;
    }
    const SectionInputs in = inputs();

    const auto cls = classifySection(in);
    if (!cls) {
        view_.setLabelStale(Label::Label7, true);
        view_.setLabelStale(Label::Label6, true);
        return;
    }
    view_.setLabelText(Label::Label7, statusText(cls->mode));
    view_.setLabelStale(Label::Label7, false);

    const auto result = analyseSection(in, *cls);
    if (!result) {
        view_.setLabelStale(Label::Label6, true);
        return;
    }
    view_.setLabelText(Label::Label6, formatMoment(result->Mn, view_.decimalMark()));
    view_.setLabelStale(Label::Label6, false);

    if (auto error = saveData(values_, file_)) {
        failure_ = std::move(*error);
        if (!loading_) {
            view_.endWithFileError(*failure_);
        }
    }
}

} // namespace tramvelo
