#pragma once
// Writing documents to files and printers. Every file is written under a
// temporary name in the target's folder and renamed over the target only when
// complete, so a failure leaves no partial file (and an older file intact).
#include "reports/paged.h"
#include "reports/table.h"

#include <QString>

class QPagedPaintDevice;

namespace trv {

// Draws every page of the document (or pages first..last, 1-based, when
// given) onto a paged device whose page layout has been set from it.
void paintDocument(PagedDocument& doc, QPagedPaintDevice& device, int dpi, int first = 0, int last = 0);

// PDF of the document's pages.
void writePdf(PagedDocument& doc, const QString& file);
// Spreadsheet (.xlsx), web page (.html) and CSV tables (.csv, as a Spanish
// spreadsheet reads them: ";" between fields, decimal comma, UTF-8 with BOM).
void writeXlsx(const TableSource& table, const QString& file);
void writeHtml(const TableSource& table, const QString& file);
void writeCsv(const TableSource& table, const QString& file);

// Chooses the writer by the file's extension (.pdf, .xlsx, .html/.htm, .csv,
// letter case ignored). Table formats need a document that is a TableSource.
// Unknown extension or failure: trv::Error / FileError.
void exportDocument(PagedDocument& doc, const QString& file);
bool isKnownExportExtension(const QString& file);

} // namespace trv
