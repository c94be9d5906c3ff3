#pragma once

#include "params/param_file.h"
#include "window/form_view.h"
#include "window/vudurez.h"

#include <QPixmap>
#include <QSvgRenderer>
#include <QWidget>
#include <filesystem>

class QLabel;
class QLineEdit;

namespace tramvelo {

// The calculator's window: the section drawing on the left, the five input fields and the
// two result labels in three group boxes on the right, at the fixed positions of the
// original 379 x 288 form. It maps the widgets to FormView and holds the form logic; it
// keeps no values of its own (the form owns them, the widgets hold the texts).
//
// Every control carries its name as objectName: Frame1..Frame3, Label1..Label7,
// Text1..Text5; the window itself is "Vudurez".
class VudurezWindow : public QWidget, public FormView {
public:
    // The parameter file is opened relative to the working directory unless a path is
    // given. The window is created hidden, with the controls' creation texts.
    explicit VudurezWindow(std::filesystem::path file = kParamFileName, QWidget* parent = nullptr);

    // Load handling: reads the file and places the five values. Returns false when the
    // program must end; the error message has been shown then. Call before show().
    // Does not throw.
    bool load() noexcept;

    // True once a failure has been reported and the program is ending.
    bool ended() const noexcept { return ended_; }

    const Vudurez& form() const noexcept { return form_; }

    // FormView. None of these throws other than std::bad_alloc.
    void setFieldText(Field field, std::string_view text) override;
    std::string fieldText(Field field) const override;
    void setLabelText(Label label, std::string_view text) override;
    void setLabelStale(Label label, bool stale) override;
    std::string decimalMark() const override;
    void endWithFileError(const FileError& error) override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void onFieldChanged(Field field) noexcept;
    // Shows the message and ends the program with a non-zero status. Does not throw.
    void fail(const QString& message) noexcept;

    QLineEdit* edit(Field field) const noexcept;
    QLabel* label(Label label) const noexcept;

    QLineEdit* fields_[5] = {};
    QLabel* label6_ = nullptr;
    QLabel* label7_ = nullptr;
    QSvgRenderer drawing_;
    QPixmap drawingCache_; // the drawing rasterised at the current device pixel ratio
    bool ended_ = false;
    Vudurez form_; // last: its view (this) is complete before it can call back
};

} // namespace tramvelo
