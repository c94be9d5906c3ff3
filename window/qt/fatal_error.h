#pragma once

#include "params/file_error.h"

#include <QString>

class QWidget;

namespace tramvelo {

// The one error message of the program, shown modally before it ends: a critical message
// box titled "Tramvelo" over parent (or alone when parent is null). Does not throw.
void showFatalError(QWidget* parent, const QString& message) noexcept;

// The message for a parameter file failure, naming its kind ("File not found: ...").
void showFileError(QWidget* parent, const FileError& error) noexcept;

} // namespace tramvelo
