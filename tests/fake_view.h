#pragma once

#include "window/form_view.h"
#include "window/vudurez.h"

#include <array>
#include <map>
#include <string>
#include <vector>

// A stand-in for the window: holds the texts, and raises a field's change notification
// synchronously whenever setFieldText changes its text, the way a Qt line edit does.
class FakeView : public tramvelo::FormView {
public:
    using Field = tramvelo::Field;
    using Label = tramvelo::Label;

    tramvelo::Vudurez* form = nullptr;

    std::array<std::string, 5> fields{"Text1", "Text2", "Text3", "Text4", "Text5"};
    std::string label6 = "Label6";
    std::string label7 = "Kondisi keruntuhan penampang.";
    std::map<Label, bool> stale;
    std::string mark = ".";
    std::vector<std::string> events; // "Label7=…", "Text2<-…", in the order they happened
    std::optional<tramvelo::FileError> endedWith;

    void setFieldText(Field f, std::string_view text) override {
        std::string& current = fields[index(f)];
        events.push_back("Text" + std::to_string(index(f) + 1) + "<-" + std::string(text));
        if (current == text) {
            return;
        }
        current = text;
        notify(f);
    }
    std::string fieldText(Field f) const override { return fields[index(f)]; }
    void setLabelText(Label l, std::string_view text) override {
        (l == Label::Label6 ? label6 : label7) = text;
        events.push_back((l == Label::Label6 ? "Label6=" : "Label7=") + std::string(text));
    }
    void setLabelStale(Label l, bool s) override { stale[l] = s; }
    std::string decimalMark() const override { return mark; }
    void endWithError(const tramvelo::FileError& e) override { endedWith = e; }

    // The user edits a field: its text becomes `text`, one notification.
    void type(Field f, std::string_view text) {
        fields[index(f)] = text;
        notify(f);
    }

private:
    static std::size_t index(Field f) { return static_cast<std::size_t>(f); }
    void notify(Field f) {
        if (form) {
            form->fieldChanged(f);
        }
    }
};
