#pragma once
// Producing a report without windows, for the command line:
//   trivanta --workdir DIR --report NAME [--from YYYY-MM-DD --to YYYY-MM-DD] --out FILE
//   trivanta --workdir DIR --report order --number N --out FILE.pdf
//   trivanta --workdir DIR --report weekly [--from YYYY-MM-DD] --out FILE.pdf
//   trivanta --workdir DIR --report z --number N --out FILE.pdf|FILE.txt
//   trivanta --workdir DIR --report audit [--from YYYY-MM-DD --to YYYY-MM-DD] --out FILE
#include <QString>

namespace trv {

struct ReportCommand {
    QString name;
    QString from;   // empty: not given
    QString to;
    QString out;
    QString number; // the stored order of "order"
};

// Writes the report to `out` in the format of its extension, using the data
// module when one exists and opening the working folder's database
// otherwise. Returns 0 on success; on failure `error` holds one line for the
// user, nothing is written and the result is 1 (2 for a bad command line).
int runReportCommand(const ReportCommand& cmd, QString& error);

} // namespace trv
