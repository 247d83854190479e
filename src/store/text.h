#pragma once
// Rules for text that users type and the program stores or searches with.
#include <QString>
#include <initializer_list>

namespace trv {

// The one message for a stored text that holds characters a name may not.
inline const QString kMsgBadCharacters = QStringLiteral(
    "EL TEXTO TIENE CARACTERES NO PERMITIDOS (DE CONTROL, NULOS O DE DIRECCIÓN DEL TEXTO): BÓRRELOS Y ESCRIBA DE NUEVO");

// Whether a character may never be part of stored text: C0 and C1 control
// characters (NUL, tab and line breaks among them), DEL, the line and
// paragraph separators, the bidirectional marks, embeddings, overrides and
// isolates, and halves of a surrogate pair that stand alone.
bool isForbiddenTextChar(const QString& text, qsizetype i);
// Whether the whole text is free of them.
bool isCleanText(const QString& text);
// Error(kMsgBadCharacters) when any of the texts is not clean.
void checkStoredText(const QString& text);
void checkStoredText(std::initializer_list<QString> texts);

// A LIKE pattern "%text%" that takes "%", "_" and "\" of `text` literally
// (use with ESCAPE '\').
QString containsPattern(const QString& text);

} // namespace trv
