#pragma once
// The receipt printer's character sets: PC 850, PC 858 (850 with the euro
// sign in place of the dotless i) and Windows 1252. Text goes to the printer
// in the page chosen in [impresora]; a character the page does not have
// prints as its nearest plain letters ("ő" as "o", "€" as "EUR" in 850, "“" as
// '"'), and as "?" when there is none, never as a stray byte.
#include "store/config.h"

#include <QByteArray>
#include <QString>

namespace trv {

using CodePage = PrinterConfig::CodePage;

// The text as the printer will show it: every character is one the page
// has. Tabs and line breaks become spaces, other control characters "?",
// soft hyphens and zero-width characters are left out. Measuring this text
// measures the printed line.
QString printableText(const QString& text, CodePage page);

// The bytes of printableText(text, page): one byte per character, none below
// 0x20 and no 0x7F, so no text can turn into a printer command.
QByteArray encodeText(const QString& text, CodePage page);

// The character a byte prints as in `page` (U+FFFD for the five bytes that
// Windows 1252 leaves unassigned); bytes below 0x80 are ASCII.
QChar pageCharacter(uchar byte, CodePage page);
QString decodeText(const QByteArray& bytes, CodePage page);

} // namespace trv
