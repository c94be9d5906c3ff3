#include "window/qt/fatal_error.h"

#include <QMessageBox>

namespace tramvelo {

void showFatalError(QWidget* parent, const QString& message) noexcept {
    try {
        QMessageBox::critical(parent, QStringLiteral("Tramvelo"), message);
    } catch (...) {
        // Nothing is left to tell the user with; the caller still ends the program.
    }
}

void showFileError(QWidget* parent, const FileError& error) noexcept {
    QString message;
    try {
        message = QString::fromStdString(describe(error));
    } catch (...) {
        message = QStringLiteral("The parameter file could not be used.");
    }
    showFatalError(parent, message);
}

} // namespace tramvelo
