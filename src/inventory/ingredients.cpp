/*
 * Keeps the ingredientes table through statements on Tbase: an add first checks the name without
 * regard to case, and changes and deletes go by codingrediente.
 */
#include "inventory/ingredients.h"
#include "store/ubase.h"

namespace trv {

bool ingredientNameTaken(Tbase& db, const QString& name)
{
    QString folded = name;
    // SQLite's NOCASE folds only A to Z. Turning ñ into Ñ on both sides lets "piña" find "PIÑA".
    folded.replace(QChar(0x00F1), QChar(0x00D1));
    return !db.Scalar(QStringLiteral("SELECT 1 FROM ingredientes WHERE replace(nom, 'ñ', 'Ñ') = ? COLLATE NOCASE LIMIT 1"),
                      {folded})
                .isNull();
}

bool addIngredient(Tbase& db, const IngredientData& d)
{
    if (ingredientNameTaken(db, d.name))
        return false;
    // The values follow the table's column order, and the NULL first value lets the database pick
    // the new code.
    db.Exec(QStringLiteral("INSERT INTO ingredientes VALUES (NULL, ?, ?, ?, ?, ?)"),
            {d.name, d.quantity, d.entryDate, d.expiryDate, d.unit});
    return true;
}

bool modifyIngredient(Tbase& db, qint64 code, const IngredientData& d)
{
    // An UPDATE of a missing code would change nothing without notice, so the code's existence is
    // checked first to be able to return false.
    if (db.Scalar(QStringLiteral("SELECT 1 FROM ingredientes WHERE codingrediente = ?"), {code}).isNull())
        return false;
    db.Exec(QStringLiteral("UPDATE ingredientes SET nom = ?, cantidad = ?, fechaingreso = ?, fechaven = ?, "
                           "unidad = ? WHERE codingrediente = ?"),
            {d.name, d.quantity, d.entryDate, d.expiryDate, d.unit, code});
    return true;
}

void deleteIngredient(Tbase& db, qint64 code)
{
    db.Exec(QStringLiteral("DELETE FROM ingredientes WHERE codingrediente = ?"), {code});
}

void deleteAllIngredients(Tbase& db)
{
    db.Exec(QStringLiteral("DELETE FROM ingredientes"));
}

} // namespace trv
