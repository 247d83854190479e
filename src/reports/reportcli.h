#pragma once
// Producing a report without windows, for the command line:
//   trivanta --workdir DIR --report NAME [--from YYYY-MM-DD --to YYYY-MM-DD] --out FILE
#include <QString>

namespace trv {

struct ReportCommand {
    QString name;
    QString from;   // empty: not given
    QString to;
    QString out;
};

// Writes the report to `out` in the format of its extension, using the data
// module when one exists and opening the working folder's database
// otherwise. Returns 0 on success; on failure `error` holds one line for the
// user, nothing is written and the result is 1 (2 for a bad command line).
int runReportCommand(const ReportCommand& cmd, QString& error);

} // namespace trv
