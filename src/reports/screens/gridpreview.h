#pragma once
// Preview and print of a paged document from the windows of the order list and
// the weekly report. The document must live as long as the preview window.
#include "reports/paged.h"

class QPrinter;
class QWidget;

namespace trv {

// Opens a print preview of the document (not modal; it prints and saves from
// there) and returns its window, captioned with the document's title.
QWidget* previewDocument(PagedDocument& doc, QWidget* parent);

// Draws every page of the document onto the printer.
void printDocument(PagedDocument& doc, QPrinter& printer);

// Asks for the printer (print set-up) and prints the document; false when the
// user cancels.
bool printDocumentWithSetup(PagedDocument& doc);

} // namespace trv
