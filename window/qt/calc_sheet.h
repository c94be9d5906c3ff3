#pragma once

#include "window/working_text.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tramvelo {

// Writes a one-page A4 calculation sheet of the report as PDF to path: title and date, the
// inputs, the section to scale with its stress block and neutral axis, the strain diagram,
// every line of the working with its formula (the ACI 318-19 lines marked) and the moment as
// the window shows it. Without a result the sheet gives the inputs and the reason.
//
// The sheet is written to a temporary file beside path and renamed over it, so a failure
// leaves an existing file as it was. Returns why it could not be written; nothing on
// success. Does not throw other than std::bad_alloc.
std::optional<QString> writeCalculationSheet(const QString& path, const WorkingReport& report,
                                             QDate date);

} // namespace tramvelo
