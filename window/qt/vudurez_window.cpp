#include "window/qt/vudurez_window.h"

#include "window/qt/fatal_error.h"

#include <QCoreApplication>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <exception>
#include <utility>

namespace tramvelo {

namespace {

// The drawing's natural size; it sits at the top-left corner behind the group boxes.
constexpr QSize kDrawingSize{185, 280};
constexpr QSize kClientSize{379, 288};

const QString kStaleTip = QStringLiteral("No result for the current inputs");

QString fromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The window's own font: Liberation Sans (Arial's metrics) at 7.5 pt, 10 px at 96 dpi, so
// that "fc (MPa)" fits its 40-pixel label and the warning its 155 pixels. DejaVu Sans is
// wider and clips the narrowest labels by a pixel; it is only the fallback.
QFont windowFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(7.5);
    return font;
}

// The moment's font: Arial Black where it exists, else the heaviest common sans. Both are
// narrow enough for a seven-digit moment in the 155-pixel box.
QFont momentFont() {
    QFont font;
    font.setFamilies({QStringLiteral("Arial Black"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(14.25);
    font.setBold(true);
    return font;
}

QGroupBox* makeGroupBox(QWidget* parent, const char* name, const QString& title, QRect geometry) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(geometry);
    // Opaque in the toolkit's own colour, so the box covers the strip of the drawing
    // under its left edge.
    box->setAutoFillBackground(true);
    return box;
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, QRect geometry) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    return l;
}

QLineEdit* makeLineEdit(QWidget* parent, const char* name, QRect geometry) {
    auto* e = new QLineEdit(QLatin1String(name), parent);
    e->setObjectName(QLatin1String(name));
    e->setGeometry(geometry);
    return e;
}

} // namespace

VudurezWindow::VudurezWindow(std::filesystem::path file, QWidget* parent)
    : QWidget(parent), drawing_(QStringLiteral(":/tramvelo/section.svg")),
      form_(*this, std::move(file)) {
    setObjectName(QStringLiteral("Vudurez"));
    setWindowTitle(QStringLiteral("Tramvelo (parametric programming)"));
    setFixedSize(kClientSize);
    setFont(windowFont());

    QGroupBox* frame1 = makeGroupBox(this, "Frame1", QStringLiteral("Section"), {182, 7, 180, 107});
    makeLabel(frame1, "Label1", QStringLiteral("b (mm)"), {36, 23, 49, 17});
    fields_[0] = makeLineEdit(frame1, "Text1", {80, 21, 89, 19});
    makeLabel(frame1, "Label2", QStringLiteral("d (mm)"), {36, 50, 49, 17});
    fields_[1] = makeLineEdit(frame1, "Text2", {80, 46, 89, 19});
    makeLabel(frame1, "Label3", QStringLiteral("As (mm2)"), {28, 81, 57, 17});
    fields_[2] = makeLineEdit(frame1, "Text3", {80, 77, 89, 19});

    QGroupBox* frame2 =
        makeGroupBox(this, "Frame2", QStringLiteral("Material"), {182, 124, 180, 64});
    makeLabel(frame2, "Label4", QStringLiteral("fy (MPa)"), {30, 21, 43, 16});
    fields_[3] = makeLineEdit(frame2, "Text4", {80, 18, 89, 19});
    makeLabel(frame2, "Label5", QStringLiteral("fc (MPa)"), {30, 42, 40, 13});
    fields_[4] = makeLineEdit(frame2, "Text5", {80, 38, 89, 19});

    QGroupBox* frame3 =
        makeGroupBox(this, "Frame3", QStringLiteral("Momen Nominal (kN-m)"), {182, 196, 180, 85});
    label6_ = makeLabel(frame3, "Label6", QStringLiteral("Label6"), {14, 21, 155, 36});
    label6_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label6_->setLineWidth(1);
    label6_->setAlignment(Qt::AlignCenter);
    label6_->setFont(momentFont());
    label7_ = makeLabel(frame3, "Label7", QStringLiteral("Kondisi keruntuhan penampang."),
                        {14, 63, 155, 15});

    for (int i = 0; i < 5; ++i) {
        const Field field = kFields[i];
        // textChanged, not textEdited: the load handling places the values with
        // setFieldText and relies on each placement being notified.
        connect(fields_[i], &QLineEdit::textChanged, this,
                [this, field] { onFieldChanged(field); });
        if (i > 0) {
            setTabOrder(fields_[i - 1], fields_[i]);
        }
    }
    fields_[0]->setFocus();
}

bool VudurezWindow::load() noexcept {
    try {
        if (auto error = form_.load()) {
            ended_ = true;
            showFileError(nullptr, *error);
            return false;
        }
    } catch (const std::exception& e) {
        fail(QStringLiteral("Unexpected error while loading: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        fail(QStringLiteral("Unexpected error while loading."));
    }
    return !ended_;
}

void VudurezWindow::onFieldChanged(Field field) noexcept {
    if (ended_) {
        return;
    }
    // The boundary between Qt's signal and the form logic: nothing may cross it.
    try {
        form_.fieldChanged(field);
    } catch (const std::exception& e) {
        fail(QStringLiteral("Unexpected error: %1").arg(QString::fromUtf8(e.what())));
    } catch (...) {
        fail(QStringLiteral("Unexpected error."));
    }
}

void VudurezWindow::fail(const QString& message) noexcept {
    ended_ = true;
    showFatalError(isVisible() ? this : nullptr, message);
    // Ends the event loop with status 1. While loading there is no loop yet; load()
    // then reports false and the program returns 1 itself.
    QCoreApplication::exit(1);
}

QLineEdit* VudurezWindow::edit(Field field) const noexcept {
    return fields_[static_cast<int>(field)];
}

QLabel* VudurezWindow::label(Label which) const noexcept {
    return which == Label::Label6 ? label6_ : label7_;
}

void VudurezWindow::setFieldText(Field field, std::string_view text) {
    // QLineEdit::setText emits textChanged once when the text differs, never otherwise.
    edit(field)->setText(fromUtf8(text));
}

std::string VudurezWindow::fieldText(Field field) const {
    return edit(field)->text().toStdString();
}

void VudurezWindow::setLabelText(Label which, std::string_view text) {
    label(which)->setText(fromUtf8(text));
}

void VudurezWindow::setLabelStale(Label which, bool stale) {
    // Greyed text and a tooltip: the label still shows the last result, which no longer
    // belongs to the inputs on screen.
    QLabel* l = label(which);
    l->setForegroundRole(stale ? QPalette::PlaceholderText : QPalette::WindowText);
    l->setToolTip(stale ? kStaleTip : QString());
}

std::string VudurezWindow::decimalMark() const {
    return QLocale().decimalPoint().toStdString();
}

void VudurezWindow::endWithFileError(const FileError& error) {
    ended_ = true;
    showFileError(isVisible() ? this : nullptr, error);
    QCoreApplication::exit(1);
}

void VudurezWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The SVG was parsed once, in the constructor; it is rasterised once per device pixel
    // ratio, so a keystroke's repaint is a blit.
    const qreal ratio = devicePixelRatioF();
    if (drawingCache_.isNull() || drawingCache_.devicePixelRatio() != ratio) {
        QPixmap pixmap(kDrawingSize * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::white);
        QPainter p(&pixmap);
        drawing_.render(&p, QRectF(QPointF(0, 0), kDrawingSize));
        p.end();
        drawingCache_ = std::move(pixmap);
    }
    painter.drawPixmap(0, 0, drawingCache_);
}

} // namespace tramvelo
