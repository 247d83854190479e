#pragma once
// The few pieces of SQL that SQLite and PostgreSQL write differently, in one
// place: a statement that needs one takes it from here for the engine it
// runs on, and keeps the rest of its text the same on both.
#include "store/engine.h"

#include <QString>

namespace trv {

// Whole days from today's date (UTC, as SQLite's date('now')) to the date
// "YYYY-MM-DD" that `column` holds, cut toward zero; null when it holds no
// date.
QString sqlDaysUntil(EngineKind kind, const QString& column);

// The whole number the text `expr` starts with (after blanks, with its
// sign), 0 when it starts with none: SQLite's CAST(expr AS INTEGER), which
// PostgreSQL refuses for text that is not a number.
QString sqlLeadingInteger(EngineKind kind, const QString& expr);

// A statement whose one value is the highest product key ever given (kept
// when that product is deleted); no row, or null, before the first one.
QString sqlLastProductKey(EngineKind kind);

// The tag of the engine's own entries in the query catalogue ("<2 postgresql>"
// before "<2>"); empty for SQLite, which reads the plain entries.
QString numberedQueryTag(EngineKind kind);

} // namespace trv
