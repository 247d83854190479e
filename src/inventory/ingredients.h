#pragma once
// The ingredient list (table ingredientes): adding, changing and deleting
// ingredients. Quantities arrive as numbers, dates as stored text
// ("YYYY-MM-DD" or empty).
#include <QString>

class Tbase;

namespace trv {

struct IngredientData {
    QString name;
    double quantity = 0;
    QString entryDate;    // fechaingreso
    QString expiryDate;   // fechaven
    QString unit;
};

// Whether an ingredient of this name exists; letter case is ignored, for the
// "Ñ" a name may hold as well as for A to Z.
bool ingredientNameTaken(Tbase& db, const QString& name);

// Adds the ingredient under a new code; false (nothing stored) when the name
// is taken.
bool addIngredient(Tbase& db, const IngredientData& data);

// Overwrites the ingredient of `code`; false when there is none.
bool modifyIngredient(Tbase& db, qint64 code, const IngredientData& data);

void deleteIngredient(Tbase& db, qint64 code);
void deleteAllIngredients(Tbase& db);

} // namespace trv
